// The music player, driven through a recording backend on a virtual clock.
#include "toolkit/music.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "tests/support/headless_session.h"

namespace toolkit {
void PrintTo(const TuneStep& s, std::ostream* os) {
  *os << (s.kind == TuneStep::Kind::kNote ? "{note " : "{pause ") << s.hz << " Hz, " << s.total
      << " ms, sounding " << s.sounding << " ms}";
}
}  // namespace toolkit

namespace {

struct ToneChange {
  std::uint64_t ms;
  int hz;
  bool operator==(const ToneChange&) const = default;
};

void PrintTo(const ToneChange& t, std::ostream* os) {
  *os << "{" << t.ms << " ms, " << t.hz << " Hz}";
}

// Records every speaker change with the virtual time; keys arrive at given times.
class RecordingBackend final : public platform::Backend {
 public:
  bool OpenGraphics(std::string&) override { return true; }
  void CloseGraphics() override {}
  bool OpenTextScreen(std::string&) override { return true; }
  void CloseTextScreen() override {}

  bool KeyPressed() override { return !keys.empty() && keys.front().first <= now; }
  platform::DosKey ReadKey() override {
    EXPECT_TRUE(KeyPressed()) << "the player must only read a key that is waiting";
    const platform::DosKey key = keys.front().second;
    keys.pop_front();
    return key;
  }
  bool PollKey(int) override { return KeyPressed(); }
  void SetTone(int hz) override { tones.push_back({now, hz}); }
  void Delay(int ms) override {
    EXPECT_GT(ms, 0);
    now += static_cast<std::uint64_t>(ms);
  }
  std::uint64_t Ticks() override { return now; }
  std::uint32_t ClockSeed() override { return 1; }
  void Finish(int) override {}

  std::uint64_t now = 0;
  std::vector<ToneChange> tones;
  std::deque<std::pair<std::uint64_t, platform::DosKey>> keys;  // (arrival ms, key)
};

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetActiveBackend(&backend_);
    toolkit::StartMusic();
  }
  void TearDown() override { platform::SetActiveBackend(nullptr); }

  // The tone changes of playing one string from a fresh clock, and the time it took.
  std::vector<ToneChange> Play(std::string_view music, std::uint64_t* took = nullptr) {
    backend_.tones.clear();
    const std::uint64_t start = backend_.now;
    toolkit::PlayTune(music);
    for (ToneChange& t : backend_.tones) t.ms -= start;
    if (took) *took = backend_.now - start;
    return backend_.tones;
  }
  // The pitch of a single note string.
  int PitchOf(std::string_view music) {
    const auto tones = Play(music);
    return tones.empty() ? -1 : tones.front().hz;
  }

  RecordingBackend backend_;
};

TEST(NoteTable, CheckValues) {
  const std::vector<std::pair<std::pair<int, int>, int>> cases = {
      {{3, 0}, 262},
      {{3, 2}, 294},
      {{3, 4}, 330},
      {{3, 5}, 349},
      {{3, 7}, 392},
      {{3, 9}, 440},
      {{3, 11}, 494},
      {{3, 1}, 277},
      {{3, 3}, 311},
      {{3, 6}, 370},
      {{3, 8}, 415},
      {{3, 10}, 466},
      {{4, 0}, 523},
      {{4, 2}, 587},
      {{4, 4}, 659},
      {{4, 5}, 698},
      {{4, 7}, 784},
      {{4, 9}, 880},
      {{4, 11}, 988},
      {{0, 0}, 33},
      {{7, 8}, 6645},
      {{3, 12}, 523},
      // Beyond the table: the same formula, so A of octave 7 is 7040 Hz.
      {{7, 9}, 7040},
      {{7, 10}, 7459},
      {{7, 11}, 7902},
      {{7, 12}, 8372},
  };
  for (const auto& [note, hz] : cases) {
    EXPECT_EQ(toolkit::NoteFrequency(note.first, note.second), hz)
        << "octave " << note.first << " semitone " << note.second;
  }
}

TEST(NoteTimes, Formulas) {
  EXPECT_EQ(toolkit::NoteDuration(6, 0, 255, 7).total, 157);
  EXPECT_EQ(toolkit::NoteDuration(6, 0, 255, 7).sounding, 137);
  EXPECT_EQ(toolkit::NoteDuration(8, 0, 255, 7).total, 118);
  EXPECT_EQ(toolkit::NoteDuration(8, 0, 255, 7).sounding, 103);
  EXPECT_EQ(toolkit::NoteDuration(4, 0, 120, 7).total, 500);
  EXPECT_EQ(toolkit::NoteDuration(4, 0, 120, 7).sounding, 438);  // 437.5, half away from zero
  EXPECT_EQ(toolkit::NoteDuration(4, 2, 120, 7).total, 1125);    // D = 2250
  EXPECT_EQ(toolkit::NoteDuration(4, 3, 120, 7).total, 1688);    // D = 3375: 1687.5 rounds up
  EXPECT_EQ(toolkit::NoteDuration(4, 0, 120, 8).sounding, 500);
  EXPECT_EQ(toolkit::NoteDuration(4, 0, 120, 6).sounding, 375);
  EXPECT_EQ(toolkit::PauseDuration(4, 0, 120), 480);
  EXPECT_EQ(toolkit::PauseDuration(4, 0, 255), 180);
  EXPECT_EQ(toolkit::PauseDuration(4, 1, 120), 720);  // 60 * (1500 / 120 = 12)
  EXPECT_EQ(toolkit::PauseDuration(64, 0, 120), 24);  // 3 * 8
  // Many dots neither overflow nor go negative.
  EXPECT_GT(toolkit::NoteDuration(1, 250, 32, 8).total, 0);
  EXPECT_GT(toolkit::PauseDuration(1, 250, 32), 0);
}

// Reading a string needs no platform at all: no backend is active here.
TEST(MusicStringReader, GivesStepsAndLeavesTheSettings) {
  using Kind = toolkit::TuneStep::Kind;
  struct Case {
    const char* music;
    toolkit::MusicSettings before;
    std::vector<toolkit::TuneStep> steps;
    toolkit::MusicSettings after;
  };
  const Case cases[] = {
      {"l6T255O4CDC",
       {},
       {{Kind::kNote, 523, 157, 137}, {Kind::kNote, 587, 157, 137}, {Kind::kNote, 523, 157, 137}},
       {4, 6, 255, 7}},
      {"t255O3Ap4l8g",
       {4, 6, 255, 7},
       {{Kind::kNote, 440, 157, 137}, {Kind::kPause, 0, 180, 0}, {Kind::kNote, 392, 118, 103}},
       {3, 8, 255, 7}},
      {"MLC", {}, {{Kind::kNote, 262, 500, 500}}, {3, 4, 120, 8}},
      {"L8P0O9", {}, {{Kind::kPause, 0, 240, 0}}, {3, 8, 120, 7}},
      {"x M", {3, 4, 120, 6}, {}, {3, 4, 120, 6}},
  };
  for (const Case& c : cases) {
    toolkit::MusicSettings settings = c.before;
    toolkit::MusicStringReader reader(c.music, settings);
    std::vector<toolkit::TuneStep> steps;
    for (toolkit::TuneStep step; reader.Next(step);) steps.push_back(step);
    EXPECT_EQ(steps, c.steps) << c.music;
    EXPECT_EQ(settings, c.after) << c.music;
  }
}

TEST_F(Music, WorkedExampleToTheMillisecond) {
  std::uint64_t took = 0;
  EXPECT_EQ(
      Play("l6T255O4CDC", &took),
      (std::vector<ToneChange>{{0, 523}, {137, 0}, {157, 587}, {294, 0}, {314, 523}, {451, 0}}));
  EXPECT_EQ(took, 471u);
  EXPECT_EQ(toolkit::CurrentMusicSettings(), (toolkit::MusicSettings{4, 6, 255, 7}));

  // The second string keeps length 6 for A, pauses 180 ms, then plays G at length 8.
  EXPECT_EQ(Play("t255O3Ap4l8g", &took),
            (std::vector<ToneChange>{{0, 440}, {137, 0}, {337, 392}, {440, 0}}));
  EXPECT_EQ(took, 137u + 20 + 180 + 118);
}

TEST_F(Music, StartValues) {
  EXPECT_EQ(toolkit::CurrentMusicSettings(), (toolkit::MusicSettings{3, 4, 120, 7}));
  std::uint64_t took = 0;
  EXPECT_EQ(Play("A", &took), (std::vector<ToneChange>{{0, 440}, {438, 0}}));
  EXPECT_EQ(took, 500u);
}

TEST_F(Music, Accidentals) {
  struct Case {
    const char* music;
    int hz;
  };
  for (const Case& c :
       {Case{"O3C-", 262}, Case{"O3F-", 349}, Case{"O3E#", 349}, Case{"O3E+", 349},
        Case{"O3B#", 523}, Case{"O3D-", 277}, Case{"O3C#", 277}, Case{"O3A+", 466},
        Case{"O3G-", 370}, Case{"O3A-", 415}, Case{"O3B-", 466}, Case{"o3c", 262}, Case{"O0C", 33},
        Case{"O7G#", 6645}, Case{"O7A", 7040}, Case{"O7B#", 8372}, Case{"O3C#-", 277}}) {
    EXPECT_EQ(PitchOf(c.music), c.hz) << c.music;
  }
  // Only one accidental belongs to the note: "C#-" plays C sharp, the "-" is skipped.
  std::uint64_t took = 0;
  Play("T120L4O3C#-", &took);
  EXPECT_EQ(took, 500u);
}

TEST_F(Music, SettingsOutOfRange) {
  struct Case {
    const char* music;
    toolkit::MusicSettings after;
  };
  const std::vector<Case> cases = {
      {"O9", {3, 4, 120, 7}},   {"O7", {7, 4, 120, 7}},
      {"O", {0, 4, 120, 7}},    {"T20", {3, 4, 120, 7}},
      {"T300", {3, 4, 120, 7}}, {"T32", {3, 4, 32, 7}},
      {"T255", {3, 4, 255, 7}}, {"T", {3, 4, 120, 7}},
      {"L0", {3, 4, 120, 7}},   {"L65", {3, 4, 120, 7}},
      {"L64", {3, 64, 120, 7}}, {"L1", {3, 1, 120, 7}},
      {"L", {3, 4, 120, 7}},    {"MS", {3, 4, 120, 6}},
      {"ms", {3, 4, 120, 6}},   {"ML", {3, 4, 120, 8}},
      {"MN", {3, 4, 120, 7}},   {"MX", {3, 4, 120, 7}},
      {"M", {3, 4, 120, 7}},    {"O99999999999999999999", {3, 4, 120, 7}},
  };
  for (const Case& c : cases) {
    toolkit::PlayTune("O1L16T200MS");  // away from the start values
    toolkit::PlayTune("O3L4T120MN");
    Play(c.music);
    EXPECT_EQ(toolkit::CurrentMusicSettings(), c.after) << c.music;
  }
}

TEST_F(Music, PausesAndDots) {
  std::uint64_t took = 0;
  EXPECT_TRUE(Play("T120P4", &took).empty());  // the tone is already off: no change
  EXPECT_EQ(took, 480u);
  Play("T120L8P0", &took);  // P0: the default length
  EXPECT_EQ(took, 240u);
  Play("T120L8P65", &took);
  EXPECT_EQ(took, 240u);
  Play("T120P4..", &took);  // 60 * (2250 / 120 = 18)
  EXPECT_EQ(took, 1080u);
  Play("T120L4C..", &took);
  EXPECT_EQ(took, 1125u);
  EXPECT_EQ(Play("T120L4C..")[1], (ToneChange{984, 0}));  // 1125 * 7 / 8 = 984.375
  Play("T120L4C.D", &took);                               // the dot belongs to C only
  EXPECT_EQ(took, 750u + 500u);
  Play("T120L4C8", &took);  // the note's own length applies to it only
  EXPECT_EQ(took, 250u);
  EXPECT_EQ(toolkit::CurrentMusicSettings().default_length, 4);
}

TEST_F(Music, NoteLengthZeroCountsAsTheDefaultLength) {
  std::uint64_t took = 0;
  Play("T120L8C0", &took);
  EXPECT_EQ(took, 250u);
  Play("T120L8C00.", &took);
  EXPECT_EQ(took, 375u);
}

TEST_F(Music, StaccatoAndLegato) {
  EXPECT_EQ(Play("T120L4O3MSC"), (std::vector<ToneChange>{{0, 262}, {375, 0}}));
  // Legato: no stop between notes, the tone changes pitch and stops at the end of the string.
  EXPECT_EQ(Play("MLCDD"), (std::vector<ToneChange>{{0, 262}, {500, 294}, {1500, 0}}));
  // A pause stops a legato tone.
  EXPECT_EQ(Play("CP4D"), (std::vector<ToneChange>{{0, 262}, {500, 0}, {980, 294}, {1480, 0}}));
}

TEST_F(Music, ArticulationCarriesOverToLaterStrings) {
  Play("T120L4O3CML");
  EXPECT_EQ(Play("CD"), (std::vector<ToneChange>{{0, 262}, {500, 294}, {1000, 0}}));
  EXPECT_EQ(Play("EF"), (std::vector<ToneChange>{{0, 330}, {500, 349}, {1000, 0}}));
  EXPECT_EQ(Play("MNC"), (std::vector<ToneChange>{{0, 262}, {438, 0}}));
  EXPECT_EQ(Play("C"), (std::vector<ToneChange>{{0, 262}, {438, 0}}));
}

TEST_F(Music, SkipsWhatIsNoCommand) {
  std::uint64_t took = 0;
  EXPECT_EQ(Play(" <>N9 x!C", &took), (std::vector<ToneChange>{{0, 262}, {438, 0}}));
  EXPECT_EQ(took, 500u);
  EXPECT_EQ(Play("C 8", &took).size(), 2u);  // the blank ends the note: 8 is a stray digit
  EXPECT_EQ(took, 500u);
  Play("", &took);
  EXPECT_EQ(took, 0u);
}

TEST_F(Music, OneKeyCodeIsSwallowedAfterEachNote) {
  const platform::DosKey x{false, 'x'}, y{false, 'y'}, up{true, platform::scan::kUp};
  // Two keys typed during the first note, then an extended key (two codes): one code per note.
  backend_.keys = {{10, x}, {20, y}, {30, up}};
  Play("T120L4CDEF");
  EXPECT_TRUE(backend_.keys.empty());
  EXPECT_FALSE(platform::KeyPressed());
  backend_.keys = {{10, x}, {20, y}, {30, up}};
  Play("CD");
  EXPECT_EQ(backend_.keys.size(), 1u);
  // The second code of an extended key waits for the next note, also of the next tune; a reader
  // of whole keys gets it as a key of its own.
  Play("C");
  EXPECT_TRUE(backend_.keys.empty());
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, platform::scan::kUp}));
  // Pauses and commands read nothing.
  backend_.keys = {{0, {false, 'z'}}};
  Play("P4L4O3T120MN");
  EXPECT_EQ(backend_.keys.size(), 1u);
}

TEST_F(Music, CtrlCEndsTheProgramWithCodeZero) {
  backend_.keys = {{0, {false, 'a'}}, {600, {false, platform::key::kCtrlC}}};
  EXPECT_EQ(testing_support::ExitCodeOf([] { toolkit::PlayTune("T120L4MLCDEFG"); }), 0);
  // C, D (legato), the key check after D finds Ctrl+C: silence, nothing more.
  EXPECT_EQ(backend_.tones, (std::vector<ToneChange>{{0, 262}, {500, 294}, {1000, 0}}));
  // The scan code of an extended key is a code of its own: an extended 3 is Ctrl+C too.
  backend_.keys = {{0, {true, platform::key::kCtrlC}}};
  EXPECT_EQ(testing_support::ExitCodeOf([] { toolkit::PlayTune("T120L4CDE"); }), 0);
}

}  // namespace
