#include "platform/sdl_audio.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

std::int64_t Round(double samples) { return static_cast<std::int64_t>(std::llround(samples)); }

}  // namespace

ToneRenderer::ToneRenderer(const Options& options) : options_(options) {}

void ToneRenderer::Push(double stamp_ms, int hz) {
  if (hz < 0) hz = 0;
  if (count_ > 0) {
    Change& last = queue_[(head_ + count_ - 1) % kQueueSize];
    stamp_ms = std::max(stamp_ms, last.stamp_ms);
    // Two changes at one instant: only the second is heard. A full queue (the audio thread has
    // stalled) keeps the newest state rather than growing.
    if (stamp_ms == last.stamp_ms || count_ == kQueueSize) {
      last.hz = hz;
      return;
    }
  }
  queue_[(head_ + count_) % kQueueSize] = {stamp_ms, hz};
  ++count_;
}

void ToneRenderer::Render(std::int16_t* out, std::size_t n, double now_ms) {
  const double spm = SamplesPerMs();
  const auto end = position_ + static_cast<std::int64_t>(n);
  std::int64_t here = position_;  // the first sample not yet written
  while (count_ > 0) {
    const Change& change = queue_[head_];
    // Where real time would put the change: this buffer starts at now_ms.
    const auto real_at = std::max(
        here, position_ + Round((change.stamp_ms + options_.latency_ms - now_ms) * spm));
    if (!anchored_) {
      anchored_ = true;
      anchor_stamp_ms_ = change.stamp_ms;
      anchor_sample_ = real_at;
    }
    std::int64_t at = anchor_sample_ + Round((change.stamp_ms - anchor_stamp_ms_) * spm);
    if (at < here) {
      // Late (the program was slow, or the device runs fast): play it now and keep the spacing
      // of the changes that follow.
      anchor_sample_ += here - at;
      at = here;
    } else if (at > real_at + Round(options_.max_lead_ms * spm)) {
      // The device runs slow against the clock: catch up instead of lagging ever more.
      anchor_stamp_ms_ = change.stamp_ms;
      anchor_sample_ = real_at;
      at = real_at;
    }
    if (at >= end) break;
    RenderTone(out + (here - position_), static_cast<std::size_t>(at - here));
    here = at;
    SetFrequency(change.hz);
    last_change_ = at;
    head_ = (head_ + 1) % kQueueSize;
    --count_;
  }
  RenderTone(out + (here - position_), static_cast<std::size_t>(end - here));
  position_ = end;
  if (Quiet() && anchored_ &&
      static_cast<double>(position_ - last_change_) > options_.reanchor_after_ms * spm) {
    // A quiet spell: the next change anchors to real time again, so clock drift between the
    // audio device and the system never adds up.
    anchored_ = false;
  }
}

void ToneRenderer::SetFrequency(int hz) {
  if (hz_ == 0 && hz != 0) phase_ = 0;  // a tone starts at the beginning of its period
  hz_ = hz;
  // Tones at or above half the sample rate cannot be rendered; they are inaudible anyway.
  audible_ = hz > 0 && 2 * static_cast<std::int64_t>(hz) < options_.sample_rate;
}

void ToneRenderer::RenderTone(std::int16_t* out, std::size_t n) {
  if (!audible_) {
    std::fill(out, out + n, std::int16_t{0});
    return;
  }
  const std::int16_t high = options_.amplitude;
  const auto low = static_cast<std::int16_t>(-options_.amplitude);
  const int rate = options_.sample_rate;
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = 2 * phase_ < rate ? high : low;
    // Exact in whole numbers: the phase carries across frequency changes without rounding.
    phase_ += hz_;
    if (phase_ >= rate) phase_ -= rate;
  }
}

}  // namespace platform::sdl
