// The PC speaker as audio samples: a square wave switched by time-stamped tone changes.
//
// The program stamps every change with its own millisecond timeline (advanced exactly by each
// pause), and the audio thread turns stamps into sample positions: the first change after a
// quiet spell is placed a fixed latency after the real time at which the audio thread sees it,
// and every later change lies exactly (stamp difference) x (sample rate) after that anchor. So a
// 10 ms click is 10 ms of samples, whatever the audio buffer size, and a tune does not drift.
//
// Not thread-safe by itself: the caller holds the audio device lock around Push and Render.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::sdl {

class ToneRenderer {
 public:
  struct Options {
    int sample_rate = 48000;
    double latency_ms = 60;           // from a change's real time to its sound
    double reanchor_after_ms = 500;   // silence after which the timeline is anchored afresh
    double max_lead_ms = 200;         // a change further ahead of real time re-anchors
    std::int16_t amplitude = 6000;    // a moderate volume, about -15 dBFS
  };

  explicit ToneRenderer(const Options& options);

  // Program side: from stamp_ms on the program's timeline the speaker plays hz (0: silence).
  // Changes must come in stamp order; a change with the same stamp as the last one replaces it.
  void Push(double stamp_ms, int hz);

  // Audio side: fills out[0..n) with the next samples. now_ms is the real time (on the same
  // clock as the stamps) at which this buffer is asked for.
  void Render(std::int16_t* out, std::size_t n, double now_ms);

  // Nothing waiting and the speaker silent.
  bool Quiet() const { return count_ == 0 && hz_ == 0; }
  // Samples rendered so far.
  std::int64_t Position() const { return position_; }

 private:
  struct Change {
    double stamp_ms;
    int hz;
  };
  static constexpr std::size_t kQueueSize = 1024;

  void RenderTone(std::int16_t* out, std::size_t n);
  void SetFrequency(int hz);
  double SamplesPerMs() const { return options_.sample_rate / 1000.0; }

  Options options_;
  std::array<Change, kQueueSize> queue_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;

  bool anchored_ = false;
  double anchor_stamp_ms_ = 0;
  std::int64_t anchor_sample_ = 0;

  std::int64_t position_ = 0;
  std::int64_t last_change_ = 0;  // sample position of the last change applied
  int hz_ = 0;
  bool audible_ = false;
  int phase_ = 0;  // position in the wave's period, in 1/sample_rate periods: 0..sample_rate-1
};

}  // namespace platform::sdl
