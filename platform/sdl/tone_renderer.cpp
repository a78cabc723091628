#include "platform/sdl/tone_renderer.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

std::int64_t Round(double samples) { return static_cast<std::int64_t>(std::llround(samples)); }

// Room above the lateness seen, for the scheduling of the audio thread itself.
constexpr double kLatencyMarginMs = 5;

}  // namespace

ToneRenderer::ToneRenderer(const Options& options)
    : options_(options), latency_ms_(options.latency_ms) {}

void ToneRenderer::Push(double stamp_ms, int hz, double pushed_ms) {
  if (hz < 0) hz = 0;
  // A change that comes this late is placed in time only by a latency above its lateness and
  // the buffer the audio thread may be rendering meanwhile. Later anchors get that much.
  const double needed = pushed_ms - stamp_ms + buffer_ms_ + kLatencyMarginMs;
  if (needed > latency_ms_) latency_ms_ = std::min(needed, options_.max_latency_ms);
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

// The real time of this buffer: a callback may run late (the thread was not scheduled, or a
// driver blocked on a write), which would put changes early and so make them miss their place.
// Over a window, the callback that saw sample 0 earliest was the least late, so the buffer's
// time is taken from it. A device slower than the clock moves that on in the next window.
double ToneRenderer::RealNow(double now_ms, std::size_t n) {
  const double spm = SamplesPerMs();
  const double zero = now_ms - static_cast<double>(position_) / spm;
  if (window_start_ < 0 || position_ - window_start_ >= Round(options_.clock_window_ms * spm)) {
    last_window_least_ = window_start_ < 0 ? zero : window_least_;
    window_least_ = zero;
    window_start_ = position_;
  } else {
    window_least_ = std::min(window_least_, zero);
  }
  buffer_ms_ = static_cast<double>(n) / spm;
  return std::min(window_least_, last_window_least_) + static_cast<double>(position_) / spm;
}

void ToneRenderer::Render(std::int16_t* out, std::size_t n, double callback_ms) {
  const double spm = SamplesPerMs();
  const double now_ms = RealNow(callback_ms, n);
  const auto end = position_ + static_cast<std::int64_t>(n);
  std::int64_t here = position_;  // the first sample not yet written
  while (count_ > 0) {
    const Change& change = queue_[head_];
    // Where real time would put the change: this buffer starts at now_ms.
    const auto real_at =
        std::max(here, position_ + Round((change.stamp_ms + latency_ms_ - now_ms) * spm));
    if (!anchored_) {
      anchored_ = true;
      anchor_stamp_ms_ = change.stamp_ms;
      anchor_sample_ = real_at;
    }
    std::int64_t at = anchor_sample_ + Round((change.stamp_ms - anchor_stamp_ms_) * spm);
    if (at < here || at > real_at + Round(options_.max_lead_ms * spm)) {
      // Late beyond the latency of this anchor (Push has raised the latency for it), or the
      // device runs slow against the clock: anchor afresh here, and keep the spacing of the
      // changes that follow.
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
  latency_ms_ = std::max(options_.latency_ms,
                         latency_ms_ - options_.latency_fall_per_s * buffer_ms_ / 1000.0);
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
