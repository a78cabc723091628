// The speaker's square-wave renderer: tone lengths in samples equal the program's milliseconds,
// whatever the audio buffer size, and a tune does not drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/program_timeline.h"
#include "platform/sdl/tone_renderer.h"

namespace {

using platform::sdl::ToneRenderer;

constexpr int kRate = 48000;
constexpr int kPerMs = kRate / 1000;
constexpr std::size_t kBuffer = 512;  // 10.67 ms: no whole number of milliseconds

ToneRenderer::Options TestOptions() {
  ToneRenderer::Options o;
  o.sample_rate = kRate;
  o.latency_ms = 60;
  o.reanchor_after_ms = 500;
  o.max_lead_ms = 200;
  o.amplitude = 6000;
  return o;
}

// An audio device asking for buffers as real time goes on. `speed` above 1 is a device whose
// clock runs fast against the system clock.
class Device {
 public:
  explicit Device(ToneRenderer::Options options = TestOptions(), double speed = 1.0)
      : renderer_(options), speed_(speed) {}

  // The program changes the tone at `ms` (its timeline runs with real time here): the device
  // first asks for every buffer due before that moment.
  void Change(double ms, int hz) {
    RunUntil(ms);
    renderer_.Push(ms, hz, ms);
  }
  void RunUntil(double ms) {
    while (NextBufferTime() <= ms) RenderOne();
  }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  ToneRenderer& renderer() { return renderer_; }

 private:
  double NextBufferTime() const { return static_cast<double>(samples_.size()) / kPerMs / speed_; }
  void RenderOne() {
    const double now = NextBufferTime();
    std::vector<std::int16_t> buffer(kBuffer, 12345);
    renderer_.Render(buffer.data(), buffer.size(), now);
    samples_.insert(samples_.end(), buffer.begin(), buffer.end());
  }

  ToneRenderer renderer_;
  double speed_;
  std::vector<std::int16_t> samples_;
};

struct Run {
  std::size_t start;
  std::size_t length;
};

// Runs of sound (nonzero samples): a square wave never passes through zero.
std::vector<Run> ToneRuns(const std::vector<std::int16_t>& s) {
  std::vector<Run> runs;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && s[j] != 0) ++j;
    runs.push_back({i, j - i});
    i = j;
  }
  return runs;
}

TEST(ToneRenderer, ClickLastsItsMillisecondsToTheSample) {
  Device device;
  device.Change(1000.3, 1000);
  device.Change(1010.3, 0);
  device.RunUntil(1500);
  const auto runs = ToneRuns(device.samples());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].length, 10u * kPerMs);
  // It sounds one latency after it was asked for.
  EXPECT_NEAR(static_cast<double>(runs[0].start) / kPerMs, 1060.3, 0.05);
  for (std::size_t i = runs[0].start; i < runs[0].start + runs[0].length; ++i) {
    ASSERT_TRUE(device.samples()[i] == 6000 || device.samples()[i] == -6000) << i;
  }
}

// Notes of 157 ms (137 sounding, 20 silent) at tempo 255, 60 of them: every note and gap has its
// exact length and the last note starts exactly 59 x 157 ms after the first.
TEST(ToneRenderer, TuneKeepsExactLengthsWithoutDrift) {
  Device device;
  double t = 2000;
  for (int i = 0; i < 60; ++i) {
    device.Change(t, i % 2 ? 523 : 587);
    device.Change(t + 137, 0);
    t += 157;
  }
  device.RunUntil(t + 1000);
  const auto runs = ToneRuns(device.samples());
  ASSERT_EQ(runs.size(), 60u);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].length, 137u * kPerMs) << "note " << i;
    if (i > 0) {
      EXPECT_EQ(runs[i].start - runs[i - 1].start, 157u * kPerMs) << "note " << i;
    }
  }
}

// A legato run of notes without silence: the pitch changes at exactly the right samples, and
// the wave's phase carries on across each change.
TEST(ToneRenderer, FrequencyChangeKeepsPhase) {
  Device device;
  device.Change(100, 1000);     // period 48 samples: 24 high, 24 low
  device.Change(100.25, 2000);  // a quarter period in: 12 samples high so far
  device.Change(200, 0);
  device.RunUntil(600);
  const auto& s = device.samples();
  const auto runs = ToneRuns(s);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].length, 100u * kPerMs);
  // The first half period ends where the 2000 Hz wave reaches it: 12 + 6 samples.
  std::size_t high = 0;
  while (s[runs[0].start + high] > 0) ++high;
  EXPECT_EQ(high, 18u);
  // Then 2000 Hz: 12 low, 12 high.
  std::size_t low = 0;
  while (s[runs[0].start + high + low] < 0) ++low;
  EXPECT_EQ(low, 12u);
}

TEST(ToneRenderer, ChangesAtOneInstantKeepOnlyTheLast) {
  Device device;
  device.Change(100, 440);
  device.Change(100, 0);
  device.Change(150, 880);
  device.Change(150, 660);
  device.Change(160, 0);
  device.RunUntil(600);
  const auto runs = ToneRuns(device.samples());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].length, 10u * kPerMs);
  // 660 Hz: a period of 72.7 samples, so the first half is 37 samples high.
  std::size_t high = 0;
  while (device.samples()[runs[0].start + high] > 0) ++high;
  EXPECT_EQ(high, 37u);
}

// A change that reaches the audio thread after its moment (the program stalled) plays at once,
// and the changes after it keep their spacing.
TEST(ToneRenderer, LateChangePlaysAtOnceAndKeepsSpacing) {
  Device device;
  device.Change(100, 500);
  device.RunUntil(400);  // the stop is 240 ms late: long past its place
  device.renderer().Push(110, 0, 400);
  device.renderer().Push(120, 800, 400);
  device.renderer().Push(125, 0, 400);
  device.RunUntil(900);
  const auto runs = ToneRuns(device.samples());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_GT(runs[0].length, 10u * kPerMs);
  EXPECT_EQ(runs[1].start - (runs[0].start + runs[0].length), 10u * kPerMs);
  EXPECT_EQ(runs[1].length, 5u * kPerMs);
}

// A device whose clock runs 2% fast: within a tune the lengths stay exact as long as the lead
// lasts, and after a quiet spell the timeline is anchored to real time again, so the offset
// from the program's moment to the sound never grows.
TEST(ToneRenderer, QuietSpellReanchorsAgainstClockDrift) {
  Device device(TestOptions(), 1.02);
  std::vector<double> starts;
  double t = 1000;
  for (int tune = 0; tune < 5; ++tune) {
    starts.push_back(t);
    for (int note = 0; note < 10; ++note) {
      device.Change(t, 440);
      device.Change(t + 90, 0);
      t += 100;
    }
    t += 2000;  // quiet between tunes
  }
  device.RunUntil(t);
  const auto runs = ToneRuns(device.samples());
  ASSERT_EQ(runs.size(), 50u);
  for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].length, 90u * kPerMs) << i;
  for (int tune = 0; tune < 5; ++tune) {
    // The device's sample clock runs fast: real time at a sample is samples / 48 / 1.02.
    const double sounded_ms =
        static_cast<double>(runs[static_cast<std::size_t>(tune) * 10].start) / kPerMs / 1.02;
    EXPECT_NEAR(sounded_ms - starts[static_cast<std::size_t>(tune)], 60.0, 2.0) << "tune " << tune;
  }
}

// A device that runs slow falls behind real time; once the next change would come more than
// the allowed lead after its moment, the timeline catches up instead of lagging ever more.
TEST(ToneRenderer, SlowDeviceCatchesUp) {
  Device device(TestOptions(), 0.8);
  double t = 1000;
  for (int note = 0; note < 40; ++note) {  // 12 s of continuous tone
    device.Change(t, note % 2 ? 440 : 550);
    t += 300;
  }
  device.Change(t, 0);
  device.RunUntil(t + 2000);
  const auto& s = device.samples();
  const auto runs = ToneRuns(s);
  ASSERT_FALSE(runs.empty());
  const double end_ms = static_cast<double>(runs.back().start + runs.back().length) / kPerMs / 0.8;
  EXPECT_LT(end_ms - t, 60.0 + 200.0 + 20.0);
}

// The window backend's timing on a busy machine, in virtual time: the program stamps its tone
// changes on its timeline and sleeps until real time reaches each pause's end, but every sleep
// wakes `wake_late_ms` late. The audio device asks for a buffer every 10 ms; the first request
// after each tone starts comes `callback_late_ms` late (the worst moment: the renderer anchors
// the tone then), and the device then asks for the buffers it missed at once, as a device with
// a clock of its own does.
class BusyMachine {
 public:
  BusyMachine(double wake_late_ms, double callback_late_ms)
      : wake_late_ms_(wake_late_ms), callback_late_ms_(callback_late_ms), renderer_(Options()) {}

  void Sound(int hz) {
    RunDevice();
    renderer_.Push(timeline_.Stamp(now_), hz, now_);
    if (hz != 0) late_callback_ = true;
  }
  void Delay(int ms) {
    const double until = timeline_.Pause(now_, ms);
    if (until > now_) now_ = until + wake_late_ms_;  // a pause already over does not sleep
    RunDevice();
  }
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  static ToneRenderer::Options Options() {
    ToneRenderer::Options o = TestOptions();
    o.max_latency_ms = 250;
    return o;
  }
  void RunDevice() {
    for (;;) {
      const double nominal = static_cast<double>(samples_.size()) / kPerMs;
      const double at =
          std::max(last_callback_, nominal + (late_callback_ ? callback_late_ms_ : 0));
      if (at > now_) return;
      std::vector<std::int16_t> buffer(10 * kPerMs);
      renderer_.Render(buffer.data(), buffer.size(), at);
      samples_.insert(samples_.end(), buffer.begin(), buffer.end());
      last_callback_ = at;
      late_callback_ = false;
    }
  }

  double wake_late_ms_, callback_late_ms_;
  ToneRenderer renderer_;
  platform::ProgramTimeline timeline_;
  double now_ = 0;
  double last_callback_ = 0;
  bool late_callback_ = false;
  std::vector<std::int16_t> samples_;
};

struct LatenessCase {
  const char* name;
  double wake_late_ms;
  double callback_late_ms;
};
void PrintTo(const LatenessCase& c, std::ostream* os) { *os << c.name; }

class LateWakeUps : public ::testing::TestWithParam<LatenessCase> {};

// A click, a long note and a tune of three notes with 20 ms gaps keep their lengths to the
// sample, however late the sleeps wake and the audio callbacks run.
TEST_P(LateWakeUps, ToneLengthsStayExact) {
  const LatenessCase& c = GetParam();
  BusyMachine machine(c.wake_late_ms, c.callback_late_ms);
  machine.Delay(100);
  machine.Sound(1000);  // the error beep's kind of click
  machine.Delay(10);
  machine.Sound(0);
  machine.Delay(300);
  machine.Sound(523);
  machine.Delay(157);
  machine.Sound(0);
  machine.Delay(300);
  for (const int hz : {523, 587, 523}) {
    machine.Sound(hz);
    machine.Delay(137);
    machine.Sound(0);
    machine.Delay(20);
  }
  machine.Delay(1000);
  const auto runs = ToneRuns(machine.samples());
  const std::vector<std::size_t> lengths_ms = {10, 157, 137, 137, 137};
  ASSERT_EQ(runs.size(), lengths_ms.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].length, lengths_ms[i] * kPerMs) << "tone " << i;
  }
  for (std::size_t i = 2; i + 1 < runs.size(); ++i) {
    EXPECT_EQ(runs[i + 1].start - (runs[i].start + runs[i].length), 20u * kPerMs) << "gap " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(BusyMachines, LateWakeUps,
                         ::testing::Values(LatenessCase{"on_time", 0, 0},
                                           LatenessCase{"wakes_5_ms_late", 5, 0},
                                           LatenessCase{"wakes_40_ms_late", 40, 0},
                                           LatenessCase{"wakes_68_ms_late", 68, 0},
                                           LatenessCase{"wakes_150_ms_late", 150, 0},
                                           LatenessCase{"callbacks_45_ms_late", 15, 45},
                                           LatenessCase{"both_late", 40, 30}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ToneRenderer, SilenceIsZeroAndQuietReportsIt) {
  ToneRenderer renderer(TestOptions());
  std::vector<std::int16_t> buffer(kBuffer, 1);
  renderer.Render(buffer.data(), buffer.size(), 0);
  for (const auto v : buffer) ASSERT_EQ(v, 0);
  EXPECT_TRUE(renderer.Quiet());
  renderer.Push(5, 300, 5);
  EXPECT_FALSE(renderer.Quiet());
  renderer.Render(buffer.data(), buffer.size(), 10);  // plays at 65 ms: not yet
  EXPECT_FALSE(renderer.Quiet());
  EXPECT_EQ(renderer.Position(), static_cast<std::int64_t>(2 * kBuffer));
}

// Tones the sample rate cannot carry are rendered as silence, not as aliasing noise.
TEST(ToneRenderer, ToneAboveHalfTheSampleRateIsSilent) {
  Device device;
  device.Change(100, 30000);
  device.Change(200, 0);
  device.RunUntil(500);
  EXPECT_TRUE(ToneRuns(device.samples()).empty());
}

}  // namespace
