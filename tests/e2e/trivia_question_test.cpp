// Scripted games that answer questions: right, wrong, too late, and right after the mystery box
// doubled the value. The sound log and the board's score field tell what happened.
// Our own four small categories stand on the program disk; every question's correct answer is
// "Right". Which row it lands on is found by running the game up to the question once: with the
// same seed and keys the run is the same, so a second run knows the key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/question.h"
#include "tests/support/fixture_disk.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"
#include "tests/support/tune_notes.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Screen = std::vector<std::uint8_t>;

long ScoreOf(const Screen& s) { return NumberAt(s, 47, 150, 6, 0); }

bool AskingQuestion(const Screen& s) { return TextAt(s, 78, 175, "Press number to choose.", 3); }
bool SpacePrompt(const Screen& s) { return TextAt(s, 50, 100, "Press SPACEBAR for question.", 3); }
// The row (1..4) that shows "Right", or 0.
int RightRow(const Screen& s) {
  for (int row = 1; row <= 4; ++row) {
    if (TextAt(s, 40, 119 + 12 * (row - 1), std::to_string(row) + " Right", 3)) return row;
  }
  return 0;
}

const std::string kSingle = "11bob<Enter>1234";

struct Ev {
  long ms;
  int hz;
  bool operator==(const Ev&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Ev& e) {
  return os << "{" << e.ms << ", " << e.hz << "}";
}

std::vector<long> TimesOf(const std::vector<Ev>& log, int hz) {
  std::vector<long> out;
  for (const Ev& e : log)
    if (e.hz == hz) out.push_back(e.ms);
  return out;
}
std::vector<long> Chirps(const std::vector<Ev>& log) {
  std::vector<long> out;
  for (std::size_t i = 0; i + 2 < log.size(); ++i) {
    if (log[i].hz == 440 && log[i + 1].hz == 450 && log[i + 2].hz == 0) out.push_back(log[i].ms);
  }
  return out;
}

// What the music formula gives for the tunes, as speaker changes from 0: note time
// round(240000 / (tempo * n)), sounding round(time * articulation / 8), pauses
// (240 / n) * (1000 / tempo); a legato note runs into the next.
using Step = testing_support::TuneStep;
void AddString(const std::vector<Step>& steps, long& t, std::vector<Ev>& out) {
  constexpr long kTempo = 255;
  auto change = [&](long at, int hz) {
    if (out.empty() ? hz != 0 : out.back().hz != hz) out.push_back({at, hz});
  };
  for (const Step& s : steps) {
    if (s.hz == 0) {
      change(t, 0);
      t += (240 / s.length) * (1000 / kTempo);
      continue;
    }
    const long total = (2 * 240'000 + kTempo * s.length) / (2 * kTempo * s.length);
    const long sounding = (2 * total * s.articulation + 8) / 16;
    change(t, s.hz);
    if (sounding != total) change(t + sounding, 0);
    t += total;
  }
  change(t, 0);
}
// A right answer's music: the tune, 100 ms, the tune again, 400 ms.
std::vector<Ev> RightAnswerMusic(int tune, long& t) {
  const auto& strings = kRightAnswerTuneStrings;
  std::vector<Ev> out;
  for (int play = 0; play < 2; ++play) {
    AddString(strings[tune - 1][0], t, out);
    AddString(strings[tune - 1][1], t, out);
    t += play == 0 ? 100 : 400;
  }
  return out;
}

class TriviaQuestion : public ::testing::Test {
 protected:
  void SetUp() override { FourCategoryProgramDisk(dir_.path(), RightFirstCategory); }

  // Runs the game to the end of the keys; returns the last screen.
  Screen Run(const std::string& keys, int seed) {
    const RunResult r = RunScripted("trivia", dir_.path(), keys,
                                    {{"TRIVIA_SOUND_LOG", (dir_ / "sound.log").string()},
                                     {"TRIVIA_SEED", std::to_string(seed)},
                                     {"TRIVIA_SCREEN", (dir_ / "final.png").string()}});
    EXPECT_EQ(r.exit_code, 250) << r.stderr_text;
    return ReadScreenPicture(dir_ / "final.png");
  }

  std::vector<Ev> SoundLog() const {
    std::istringstream in(ReadFile(dir_ / "sound.log"));
    std::vector<Ev> log;
    Ev e{};
    while (in >> e.ms >> e.hz) log.push_back(e);
    return log;
  }

  // The keys that play the first spin of a game with this seed and stop at its question, or
  // nothing when that spin lands on the mystery box.
  std::optional<std::string> ToFirstQuestion(int seed) {
    const std::string keys = kSingle + " 1";
    if (!AskingQuestion(Run(keys, seed))) return std::nullopt;
    return keys;
  }
  // A seed whose first spin lands on a category, and the keys to its question.
  std::string FirstQuestion(int& seed) {
    for (seed = 1; seed < 100; ++seed) {
      if (auto keys = ToFirstQuestion(seed)) return *keys;
    }
    ADD_FAILURE() << "no seed lands on a category";
    return "";
  }
  // The digit key of the correct answer of the question the keys stop at.
  std::string RightKey(const std::string& keys, int seed) {
    const int row = RightRow(Run(keys, seed));
    EXPECT_NE(row, 0);
    return std::to_string(row);
  }

  ScratchDir dir_;
};

// The polling time (what <wait N> counts) after which the answer finds `bonus` points left: the
// drop to that value is due at (50 - bonus) ticks; the clicks before it take time of their own.
int WaitForBonus(int bonus) {
  const int drops = 50 - bonus;
  return drops * game::kBonusTickMs - ((drops - 1) / 2) * game::kTickClickMs +
         game::kBonusTickMs / 2;
}

TEST_F(TriviaQuestion, RightAnswerPlaysATuneAndCountsTheAwardIntoTheScore) {
  int seed = 0;
  const std::string keys = FirstQuestion(seed);
  const std::string key = RightKey(keys, seed);
  const Screen end = Run(keys + "<wait " + std::to_string(WaitForBonus(36)) + ">" + key, seed);
  ASSERT_TRUE(SpacePrompt(end));
  EXPECT_EQ(ScoreOf(end), 136);

  const std::vector<Ev> log = SoundLog();
  // Seven diamonds went with a 40 Hz click each, every second tick.
  const std::vector<long> clicks = TimesOf(log, 40);
  ASSERT_EQ(clicks.size(), 7u);
  for (std::size_t i = 1; i < clicks.size(); ++i)
    EXPECT_EQ(clicks[i] - clicks[i - 1], 2 * game::kBonusTickMs);
  // The answer: 1000 ms after it the tune begins, exact to the millisecond for one of the four.
  auto first_note = std::find_if(log.begin(), log.end(),
                                 [&](const Ev& e) { return e.ms > clicks.back() && e.hz != 0; });
  ASSERT_NE(first_note, log.end());
  const long tune_start = first_note->ms;
  int tune = 0;
  long tune_end = 0;
  for (int t = 1; t <= 4; ++t) {
    long at = tune_start;
    const std::vector<Ev> want = RightAnswerMusic(t, at);
    const auto from = first_note - log.begin();
    if (log.size() - static_cast<std::size_t>(from) >= want.size() &&
        std::equal(want.begin(), want.end(), first_note)) {
      tune = t;
      tune_end = at;
    }
  }
  ASSERT_NE(tune, 0) << "no tune matches the formula to the millisecond";
  // Then the award: 200 Hz, 36 chirps while the bonus drains, 200 Hz, 136 chirps into the score.
  std::vector<Ev> award;
  for (const Ev& e : log)
    if (e.ms >= tune_end) award.push_back(e);
  ASSERT_FALSE(award.empty());
  EXPECT_EQ(award.front(), (Ev{tune_end, 200}));
  const std::vector<long> signals = TimesOf(award, 200);
  ASSERT_EQ(signals.size(), 2u);
  const std::vector<long> chirps = Chirps(award);
  ASSERT_EQ(chirps.size(), 36u + 136u);
  EXPECT_LT(chirps[35], signals[1]);
  EXPECT_GT(chirps[36], signals[1]);
  EXPECT_EQ(chirps.back() - chirps[36], 135 * (2 * game::kChirpToneMs + game::kCountStepMs));
  EXPECT_EQ(log.back().hz, 0);
}

TEST_F(TriviaQuestion, WrongAnswerAfterARightOneCostsFiftyWithFiveFlashes) {
  // A seed whose first two spins land on categories: right at once (150), then wrong.
  for (int seed = 1; seed < 100; ++seed) {
    const auto keys = ToFirstQuestion(seed);
    if (!keys) continue;
    const std::string right = RightKey(*keys, seed);
    const std::string second = *keys + right + " 1";
    if (!AskingQuestion(Run(second, seed))) continue;
    const int row = RightRow(Run(second, seed));
    ASSERT_NE(row, 0);
    const std::string wrong = std::to_string(row % 4 + 1);
    const Screen end = Run(second + wrong, seed);
    ASSERT_TRUE(SpacePrompt(end));
    EXPECT_EQ(ScoreOf(end), 100);

    const std::vector<Ev> log = SoundLog();
    // The sweep: 405 down to 235 Hz, 4 ms a step.
    const auto sweep =
        std::find_if(log.begin(), log.end(), [](const Ev& e) { return e.hz == 405; });
    ASSERT_GE(log.end() - sweep, 171);
    for (int i = 0; i < 171; ++i) {
      EXPECT_EQ(sweep[i].hz, 405 - i);
      EXPECT_EQ(sweep[i].ms - sweep->ms, 4 * i);
    }
    // The five flashes, 140 Hz for 50 ms each, 450 ms apart; then 30 Hz for 300 ms; and no
    // chirps after the wrong answer.
    const std::vector<long> flashes = TimesOf(log, 140);
    ASSERT_EQ(flashes.size(), 5u);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(flashes[i] - flashes[i - 1], 450);
    const std::vector<long> low = TimesOf(log, 30);
    ASSERT_FALSE(low.empty());
    EXPECT_EQ(low.back() - flashes.back(), 450);
    EXPECT_EQ(log.back(), (Ev{low.back() + 300, 0}));
    EXPECT_LT(Chirps(log).back(), sweep->ms);
    return;
  }
  FAIL() << "no seed lands on two categories in a row";
}

TEST_F(TriviaQuestion, TooLateChangesNothing) {
  int seed = 0;
  const std::string keys = FirstQuestion(seed);
  // The right key, but only after the countdown is over: it reaches the space-bar prompt,
  // which ignores it and "x" and keeps waiting.
  const Screen end = Run(keys + "<wait 20000>" + RightKey(keys, seed) + "x", seed);
  ASSERT_TRUE(SpacePrompt(end));
  EXPECT_EQ(ScoreOf(end), 0);
  const std::vector<Ev> log = SoundLog();
  const std::vector<long> clicks = TimesOf(log, 40);
  ASSERT_EQ(clicks.size(), 25u);
  for (std::size_t i = 1; i < clicks.size(); ++i)
    EXPECT_EQ(clicks[i] - clicks[i - 1], 2 * game::kBonusTickMs);
  // The last diamond's click, then 20 Hz for 160 ms and 30 Hz for 150 ms, then silence for good.
  const long out = clicks.back() + game::kTickClickMs;
  ASSERT_GE(log.size(), 5u);
  const std::vector<Ev> tail(log.end() - 5, log.end());
  EXPECT_EQ(tail, (std::vector<Ev>{
                      {clicks.back(), 40}, {out, 0}, {out, 20}, {out + 160, 30}, {out + 310, 0}}));
}

TEST_F(TriviaQuestion, RightAnswerAfterADoublingScoresTheDoubledValue) {
  // A seed whose first spin lands on the mystery box and the next one on a category: only then
  // do " 1 1" end at a question (after a category the second "1" answers it). Answered at once,
  // the question shows which outcome came: 300 after "Double point value".
  for (int seed = 1; seed < 200; ++seed) {
    const std::string keys = kSingle + " 1 1";
    const int row = RightRow(Run(keys, seed));
    if (row == 0) continue;
    const std::string key = std::to_string(row);
    if (ScoreOf(Run(keys + key, seed)) != 300) continue;
    // Point value 200, doubling count 1: 30 bonus points left give 200 + 2 * 30.
    const Screen end = Run(keys + "<wait " + std::to_string(WaitForBonus(30)) + ">" + key, seed);
    ASSERT_TRUE(SpacePrompt(end));
    EXPECT_EQ(ScoreOf(end), 260);
    // The points box counts 231..260 with the bonus, then 260 chirps move them into the score.
    EXPECT_EQ(Chirps(SoundLog()).size(), 30u + 260u);
    return;
  }
  FAIL() << "no seed doubles on its first spin";
}

}  // namespace
