// The PC speaker as audio samples: a square wave switched by time-stamped tone changes.
//
// The program stamps every change with its own millisecond timeline (program_timeline.h: each
// pause advances it by exactly its length, however late the sleep after it wakes), and the audio
// thread turns stamps into sample positions: the first change after a quiet spell is placed a
// latency after the real time of its stamp, and every later change lies exactly (stamp
// difference) x (sample rate) after that anchor. So a 10 ms click is 10 ms of samples, whatever
// the audio buffer size, and a tune does not drift.
//
// Lateness is absorbed, not passed on. A change that reaches the renderer late (the program woke
// late from a pause, or was busy) still has its place as long as it comes within the latency;
// the renderer raises its latency to the lateness it has seen, up to a bound, and lets it fall
// back slowly, so the next tune on a busy machine keeps its lengths too. The real time of a
// buffer is not the moment its callback runs, which may be late itself (a driver blocked on a
// write), but the earliest that the recent callbacks allow.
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
    double latency_ms = 60;          // from a change's stamp to its sound, on a quiet machine
    double reanchor_after_ms = 500;  // silence after which the timeline is anchored afresh
    double max_lead_ms = 200;        // a change further ahead of real time re-anchors
    std::int16_t amplitude = 6000;   // a moderate volume, about -15 dBFS
    double max_latency_ms = 250;     // the most latency that lateness may raise it to
    double latency_fall_per_s = 1;   // how fast a raised latency falls back, ms per second
    double clock_window_ms = 100;    // how far back callbacks count for the real time
  };

  explicit ToneRenderer(const Options& options);

  // Program side: from stamp_ms on the program's timeline the speaker plays hz (0: silence);
  // pushed_ms is the real time of the call, on the clock of Render's now_ms. Changes must come
  // in stamp order; a change with the same stamp as the last one replaces it.
  void Push(double stamp_ms, int hz, double pushed_ms);

  // Audio side: fills out[0..n) with the next samples. now_ms is the real time (on the same
  // clock as the stamps) at which this buffer is asked for, however late that is.
  void Render(std::int16_t* out, std::size_t n, double now_ms);

  // Nothing waiting and the speaker silent.
  bool Quiet() const { return count_ == 0 && hz_ == 0; }
  // Samples rendered so far.
  std::int64_t Position() const { return position_; }
  // The latency the next anchor gets.
  double LatencyMs() const { return latency_ms_; }

 private:
  struct Change {
    double stamp_ms;
    int hz;
  };
  static constexpr std::size_t kQueueSize = 1024;

  void RenderTone(std::int16_t* out, std::size_t n);
  void SetFrequency(int hz);
  double SamplesPerMs() const { return options_.sample_rate / 1000.0; }
  double RealNow(double now_ms, std::size_t n);

  Options options_;
  double latency_ms_;
  double buffer_ms_ = 0;  // the length of the last buffer asked for

  // The real time of sample 0 as each callback sees it (now_ms less the samples before it): the
  // least of those in this window and the one before is the one no late callback has skewed.
  double window_least_ = 0, last_window_least_ = 0;
  std::int64_t window_start_ = -1;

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
