// The program's clock for tone changes, as every backend with a real speaker keeps it.
//
// A pause of n ms moves it on by exactly n, and the program then sleeps until real time reaches
// it, so a late wake-up shortens the next sleep instead of lengthening a tone. Tone changes carry
// its stamps, and the sound output places them by the stamps. Real time may run ahead of it (a
// late wake-up, the program busy drawing) by up to kMaxLagMs, which the sound output absorbs;
// beyond that, and after a wait for a key, the timeline moves up to real time. All times in ms
// on one real clock.
#pragma once

namespace platform {

class ProgramTimeline {
 public:
  // How far real time may run ahead of the timeline before it jumps to real time. A sound output
  // keeps a tone's length as long as it lets a change come this late (and a little more).
  static constexpr double kMaxLagMs = 200;

  void Restart(double now_ms) { ms_ = now_ms; }
  // The stamp of a tone change made now.
  double Stamp(double now_ms) {
    CatchUp(now_ms);
    return ms_;
  }
  // A pause of ms: the real time to sleep until.
  double Pause(double now_ms, int ms) {
    CatchUp(now_ms);
    ms_ += ms > 0 ? ms : 0;
    return ms_;
  }
  // A wait for a key of up to ms: the real time it ends at the latest.
  double PollDeadline(double now_ms, int ms) {
    CatchUp(now_ms);
    return ms_ + (ms > 0 ? ms : 0);
  }
  // The wait ended at now_ms: by a key, at that moment (but within the wait), else at its end.
  void PollEnded(double now_ms, double deadline_ms, bool key) {
    if (!key) {
      ms_ = deadline_ms;
    } else if (now_ms > ms_) {
      ms_ = now_ms < deadline_ms ? now_ms : deadline_ms;
    }
  }
  double ms() const { return ms_; }

 private:
  void CatchUp(double now_ms) {
    if (now_ms - ms_ > kMaxLagMs) ms_ = now_ms;
  }

  double ms_ = 0;
};

// For benchmarks: from now on every timed sleep of an interactive backend wakes this many ms
// late, as sleeps on a busy machine may.
void SetLateWakeups(double ms);
double LateWakeupMs();

}  // namespace platform
