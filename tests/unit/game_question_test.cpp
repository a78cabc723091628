// Asking a question in-process on the headless backend: the countdown, the judging, the tunes,
// the award count, the wrong-answer noise and the penalty, read back from the sound log, the
// game state and the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/game_state.h"
#include "game/question.h"
#include "game/scoring.h"
#include "game/tunes.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/screen_text.h"
#include "tests/support/tune_notes.h"
#include "toolkit/display.h"
#include "toolkit/graphics.h"
#include "toolkit/music.h"

namespace {
using testing_support::AnyPixel;
using testing_support::Pixel;

struct Ev {
  long long ms;
  int hz;
  bool operator==(const Ev&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Ev& e) {
  return os << "{" << e.ms << ", " << e.hz << "}";
}

std::vector<Ev> ParseLog(const std::string& text) {
  std::vector<Ev> out;
  std::istringstream in(text);
  Ev e{};
  while (in >> e.ms >> e.hz) out.push_back(e);
  return out;
}

// The events from the first one at or after `from` ms, with times made relative to `from`.
std::vector<Ev> From(const std::vector<Ev>& log, long long from) {
  std::vector<Ev> out;
  for (const Ev& e : log)
    if (e.ms >= from) out.push_back({e.ms - from, e.hz});
  return out;
}

// Start times of the chirps (440 Hz, then 450 Hz, then silence).
std::vector<long long> Chirps(const std::vector<Ev>& log) {
  std::vector<long long> out;
  for (std::size_t i = 0; i + 2 < log.size(); ++i) {
    if (log[i].hz == 440 && log[i + 1].hz == 450 && log[i + 2].hz == 0) out.push_back(log[i].ms);
  }
  return out;
}

std::vector<long long> TimesOf(const std::vector<Ev>& log, int hz) {
  std::vector<long long> out;
  for (const Ev& e : log)
    if (e.hz == hz) out.push_back(e.ms);
  return out;
}

// A 4x2 saved image of one colour.
std::vector<std::uint8_t> SolidImage(int colour) {
  const auto c = static_cast<std::uint8_t>(colour * 0x55);
  return {4, 0, 2, 0, c, c};
}

// The sound of the music formula: note times rounded halves up, pauses coarse.
using Step = testing_support::TuneStep;
std::vector<Ev> Expected(const std::vector<Step>& steps, long long& t) {
  constexpr long long kTempo = 255;  // every tune plays at 255
  std::vector<Ev> out;
  for (const Step& s : steps) {
    if (s.hz == 0) {
      out.push_back({t, 0});
      t += (240 / s.length) * (1000 / kTempo);
      continue;
    }
    const long long total = (2 * 240'000 + kTempo * s.length) / (2 * kTempo * s.length);
    const long long sounding = (2 * total * s.articulation + 8) / 16;
    out.push_back({t, s.hz});
    if (sounding != total) out.push_back({t + sounding, 0});
    t += total;
  }
  out.push_back({t, 0});  // the end of a string stops the tone
  return out;
}
void Append(std::vector<Ev>& to, const std::vector<Ev>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The log holds changes only: a stop while silent leaves no line.
std::vector<Ev> Changes(const std::vector<Ev>& events) {
  std::vector<Ev> out;
  int now = 0;
  for (const Ev& e : events) {
    if (e.hz == now) continue;
    out.push_back(e);
    now = e.hz;
  }
  return out;
}

// The four tunes read note by note.
std::vector<Ev> ExpectedTune(int t, long long& at) {
  const auto& strings = testing_support::kRightAnswerTuneStrings;
  std::vector<Ev> out = Expected(strings[t - 1][0], at);
  Append(out, Expected(strings[t - 1][1], at));
  return out;
}

constexpr int kCountdownMs = 50 * game::kBonusTickMs;

class QuestionTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override { setenv("TRIVIA_SEED", "4711", 1); }
  void TearDown() override {
    HeadlessFixture::TearDown();
    unsetenv("TRIVIA_SEED");
  }

  // A fresh machine: clock at 0, the board state of a game about to ask a question.
  void Start(const std::string& keys) {
    ASSERT_NO_FATAL_FAILURE(HeadlessFixture::Start(keys));
    toolkit::StartDisplay(toolkit::DisplayUser::Game);
    toolkit::StartMusic();
    game::GameState& s = game::State();
    s.current_side = 1;
    s.scores = {0, 0, 0};
    s.point_value = 100;
    s.bonus_points = 50;
    s.doubling_count = 0;
    s.animation_frame = 3;
    s.pictures.images = {SolidImage(0), SolidImage(0), SolidImage(1),
                         SolidImage(2), SolidImage(3), SolidImage(0)};
    auto& category = s.board_categories[1];
    category.count_text = " 1";
    // Only the correct answer has text, so its row is the one with letters after the number.
    category.questions[0] = {"Which answer is the one with a name that is right?",
                             {"RIGHT", "", "", ""}};
  }

  // Runs the question; true when it ran to its end (not stopped by an empty script).
  bool Ask() {
    try {
      game::AskQuestion(1, 1);
    } catch (const platform::ExitRequest& e) {
      exit_code_ = e.code;
      return false;
    }
    return true;
  }

  std::vector<Ev> Log() { return ParseLog(SoundLog()); }

  // The row (1..4) the correct answer lands on in every fresh run with this seed: seen on the
  // screen of a question left waiting.
  int CorrectRow() {
    Start("");
    EXPECT_FALSE(Ask());
    int found = 0;
    for (int row = 1; row <= 4; ++row) {
      const int y = 119 + 12 * (row - 1);
      if (AnyPixel(56, y, 100, y + 7, 3)) {
        EXPECT_EQ(found, 0) << "two rows hold the answer";
        found = row;
      }
    }
    EXPECT_NE(found, 0);
    return found;
  }
  std::string RightKey() { return std::string(1, static_cast<char>('0' + CorrectRow())); }
  std::string WrongKey() { return std::string(1, static_cast<char>('0' + CorrectRow() % 4 + 1)); }

  // Polling time (what <wait N> counts) until the bonus drop due at k * tick: the clicks of the
  // drops before it take time that is not spent waiting.
  static int PollTimeAtDrop(int k) {
    return k * game::kBonusTickMs - ((k - 1) / 2) * game::kTickClickMs;
  }

  int exit_code_ = -1;
};

TEST(Scoring, RightAnswersPenaltiesAndScores) {
  struct AwardCase {
    std::int64_t point_value, bonus;
    int doublings;
    std::int64_t extra, total;
  } awards[] = {
      {100, 50, 0, 0, 150},  // the most a plain question gives
      {100, 30, 0, 0, 130},
      {100, 0, 0, 0, 100},     // answered as time ran out: the point value alone
      {200, 30, 1, 30, 260},   // after one doubling
      {400, 50, 2, 150, 600},  // after two
      {300, 50, 1, 50, 400},   // doubled, then 100 added
  };
  for (const auto& c : awards) {
    const game::Award a = game::AwardFor(c.point_value, c.bonus, c.doublings);
    EXPECT_EQ(a.extra, c.extra) << c.point_value << " " << c.bonus << " " << c.doublings;
    EXPECT_EQ(a.total, c.total) << c.point_value << " " << c.bonus << " " << c.doublings;
  }
  EXPECT_EQ(game::PenaltyFor(0), 50);
  EXPECT_EQ(game::PenaltyFor(1), 100);
  EXPECT_EQ(game::PenaltyFor(2), 200);

  EXPECT_EQ(game::ScoreAfterPenalty(130, 50), 80);
  EXPECT_EQ(game::ScoreAfterPenalty(30, 50), 0);
  EXPECT_EQ(game::ScoreAfterPenalty(50, 50), 0);  // equal also leaves nothing
  EXPECT_EQ(game::ScoreAfterPenalty(51, 50), 1);
  EXPECT_EQ(game::ScoreAfterAward(120, 150), 270);
}

TEST(Scoring, ManyDoublingsSaturateInsteadOfWrapping) {
  // Ten doublings already pass 16 bits; the totals stop at the caps, whatever the count.
  EXPECT_EQ(game::PenaltyFor(10), 51'200);
  EXPECT_EQ(game::AwardFor(102'400, 50, 10).total, game::kMaxPoints);
  for (int d : {11, 16, 17, 31, 32, 63, 64, 1000, 32767}) {
    EXPECT_EQ(game::PenaltyFor(d), game::kMaxPoints) << d;
    const game::Award a = game::AwardFor(std::numeric_limits<std::int32_t>::max(), 50, d);
    EXPECT_EQ(a.total, game::kMaxPoints) << d;
    EXPECT_GE(a.extra, 0) << d;
  }
  EXPECT_EQ(game::PenaltyFor(-3), 50);  // a negative count doubles nothing
  EXPECT_EQ(game::AwardFor(-100, 50, 0).total, 50);
  EXPECT_EQ(game::ScoreAfterAward(game::kMaxScore - 10, 150), game::kMaxScore);
  EXPECT_EQ(game::ScoreAfterAward(std::numeric_limits<std::int32_t>::max(), 150), game::kMaxScore);
}

TEST(Scoring, CountUpGoesPointByPointUntilTheAwardIsHuge) {
  EXPECT_EQ(game::CountUpStep(0), 1);
  EXPECT_EQ(game::CountUpStep(150), 1);
  EXPECT_EQ(game::CountUpStep(game::kCountUpSteps), 1);
  EXPECT_EQ(game::CountUpStep(game::kCountUpSteps + 1), 2);
  EXPECT_EQ(game::CountUpStep(game::kMaxPoints), 167);  // 599 chirps
}

TEST_F(QuestionTest, QuickRightAnswerScoresPointValueAndAllTheBonus) {
  const std::string key = RightKey();
  Start(key);
  game::State().scores[1] = 20;
  ASSERT_TRUE(Ask());
  const game::GameState& s = game::State();
  EXPECT_EQ(s.scores[1], 170);
  EXPECT_EQ(s.points_to_award, 150);
  EXPECT_EQ(s.animation_frame, 3);  // four changes: back to the first picture
  EXPECT_EQ(s.point_value, 100);
  EXPECT_EQ(s.bonus_points, 50);
  EXPECT_EQ(s.doubling_count, 0);

  const std::vector<Ev> log = Log();
  EXPECT_TRUE(TimesOf(log, 40).empty());  // no bonus point dropped
  // Answered at 0; the box stays 1000 ms; then the tune, twice, with its pauses.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().ms, 1000);
  bool matched = false;
  long long tune_end = 0;
  for (int t = 1; t <= 4 && !matched; ++t) {
    long long at = 1000;
    std::vector<Ev> want = ExpectedTune(t, at);
    at += 100;
    Append(want, ExpectedTune(t, at));
    at += 400;
    want = Changes(want);
    const std::vector<Ev> got(
        log.begin(), log.begin() + static_cast<std::ptrdiff_t>(std::min(log.size(), want.size())));
    if (got == want) {
      matched = true;
      tune_end = at;
    }
  }
  ASSERT_TRUE(matched) << "the right answer plays none of the four tunes to the millisecond";

  // The award: signal, 50 bonus chirps 14 ms apart, 500 ms, signal, 150 score chirps 8 ms apart.
  const std::vector<Ev> award = From(log, tune_end);
  ASSERT_GE(award.size(), 2u);
  EXPECT_EQ(award[0], (Ev{0, 200}));
  EXPECT_EQ(award[1], (Ev{150, 0}));
  const std::vector<long long> chirps = Chirps(award);
  ASSERT_EQ(chirps.size(), 200u);
  const int chirp_ms = 2 * game::kChirpToneMs;
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(chirps[static_cast<std::size_t>(i)], 150 + i * (chirp_ms + 10)) << i;
  const long long second_signal = 150 + 50 * (chirp_ms + 10) + 500;
  EXPECT_EQ(TimesOf(award, 200), (std::vector<long long>{0, second_signal}));
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(chirps[static_cast<std::size_t>(50 + i)],
              second_signal + 150 + i * (chirp_ms + game::kCountStepMs))
        << i;
  }
  EXPECT_EQ(award.back().hz, 0);
}

TEST_F(QuestionTest, TheBonusDropsEveryTickAndAKeyTakesWhatIsLeft) {
  const std::string key = RightKey();
  struct Case {
    int wait;   // polling ms before the key
    int bonus;  // what the answer finds left
  } cases[] = {
      {0, 50},
      {PollTimeAtDrop(1) - 1, 50},
      {PollTimeAtDrop(1), 49},  // the key and the drop in the same pass
      {PollTimeAtDrop(20) + 100, 30},
      {PollTimeAtDrop(49) + 1, 1},
      {PollTimeAtDrop(50) - 1, 1},  // 1 ms before time is up
  };
  for (const Case& c : cases) {
    Start("<wait " + std::to_string(c.wait) + ">" + key);
    game::State().scores[1] = 1000;
    ASSERT_TRUE(Ask()) << c.wait;
    EXPECT_EQ(game::State().points_to_award, 100 + c.bonus) << c.wait;
    EXPECT_EQ(game::State().scores[1], 1100 + c.bonus) << c.wait;
    // One click for every even value reached.
    EXPECT_EQ(TimesOf(Log(), 40).size(), static_cast<std::size_t>((50 - c.bonus) / 2)) << c.wait;
  }
}

TEST_F(QuestionTest, AfterOneDoublingARightAnswerScoresTheDoubledBonus) {
  const std::string key = RightKey();
  Start("<wait " + std::to_string(PollTimeAtDrop(20) + 100) + ">" + key);
  game::GameState& s = game::State();
  s.point_value = 200;
  s.doubling_count = 1;
  ASSERT_TRUE(Ask());
  EXPECT_EQ(s.scores[1], 260);
  EXPECT_EQ(s.point_value, 100);
  EXPECT_EQ(s.doubling_count, 0);
  // The points box counts 231..260 with the bonus, then 260 chirps move them into the score.
  EXPECT_EQ(Chirps(Log()).size(), 30u + 260u);
}

TEST_F(QuestionTest, AHugeAwardCountsInBoundedStepsAndTheScoreStopsAtItsCap) {
  const std::string key = RightKey();
  Start(key);
  game::GameState& s = game::State();
  s.scores[1] = 950'000;
  s.point_value = 100 << 12;
  s.doubling_count = 12;
  ASSERT_TRUE(Ask());
  EXPECT_EQ(s.points_to_award, game::kMaxPoints);
  EXPECT_EQ(s.scores[1], game::kMaxScore);
  // 50 bonus chirps, then steps of 167 points: 599 chirps instead of 99,999.
  EXPECT_EQ(Chirps(Log()).size(), 50u + 599u);
}

TEST_F(QuestionTest, TimeOutClicksTwentyFiveTimesThenChangesNothing) {
  const std::string key = RightKey();
  Start("<wait 100000>" + key);  // the key comes long after the question
  game::State().scores[1] = 70;
  ASSERT_TRUE(Ask());
  const game::GameState& s = game::State();
  EXPECT_EQ(s.scores[1], 70);
  EXPECT_EQ(s.bonus_points, 50);

  const std::vector<Ev> log = Log();
  // A 40 Hz click each time the bonus reaches an even value: every second tick.
  std::vector<Ev> clicks;
  for (int j = 1; j <= 25; ++j) {
    const long long at = 2LL * j * game::kBonusTickMs;
    clicks.push_back({at, 40});
    clicks.push_back({at + game::kTickClickMs, 0});
  }
  const long long out = kCountdownMs + game::kTickClickMs;
  std::vector<Ev> want = clicks;
  Append(want, {{out, 20}, {out + 160, 30}, {out + 310, 0}});
  EXPECT_EQ(log, want);  // and nothing after the time-out sound
}

TEST_F(QuestionTest, KeyInThePassOfTheLastDropIsJudgedWithoutBonus) {
  const std::string right = RightKey();
  const std::string wrong = WrongKey();
  // Right: the time-out sound, then the point value alone.
  Start("<wait " + std::to_string(PollTimeAtDrop(50)) + ">" + right);
  game::State().scores[1] = 10;
  ASSERT_TRUE(Ask());
  EXPECT_EQ(game::State().scores[1], 110);
  std::vector<Ev> log = Log();
  const long long out = kCountdownMs + game::kTickClickMs;
  EXPECT_EQ(TimesOf(log, 20), (std::vector<long long>{out}));
  EXPECT_EQ(TimesOf(log, 30), (std::vector<long long>{out + 160}));
  EXPECT_EQ(Chirps(log).size(), 100u);  // no bonus to count, 100 points into the score
  // Wrong: costs nothing, and no wrong-answer noise.
  Start("<wait " + std::to_string(PollTimeAtDrop(50)) + ">" + wrong);
  game::State().scores[1] = 10;
  ASSERT_TRUE(Ask());
  EXPECT_EQ(game::State().scores[1], 10);
  log = Log();
  EXPECT_TRUE(TimesOf(log, 140).empty());
  EXPECT_TRUE(TimesOf(log, 405).empty());
  EXPECT_EQ(log.back(), (Ev{out + 310, 0}));
}

TEST_F(QuestionTest, OtherKeysAreThrownAwayWithoutSlowingTheCountdown) {
  const std::string key = RightKey();
  // Letters, Enter, a digit out of range and extended keys (whose scan codes are digit codes).
  Start("x<Enter>5<wait 1000>0<F1><ext 49><ext 50><wait " +
        std::to_string(PollTimeAtDrop(20) + 100 - 1000) + ">" + key);
  ASSERT_TRUE(Ask());
  EXPECT_EQ(game::State().scores[1], 130);
  // Keys typed before the countdown are thrown away: an early right key does not answer.
  Start("<ahead>" + key + "<wait 100000>x");
  ASSERT_TRUE(Ask());
  EXPECT_EQ(game::State().scores[1], 0);
  EXPECT_EQ(TimesOf(Log(), 20).size(), 1u);
}

TEST_F(QuestionTest, WrongAnswerSweepsBabblesAndFlashesThePenaltyFiveTimes) {
  const std::string key = WrongKey();
  struct Case {
    int score, doublings, after;
  } cases[] = {{130, 0, 80},  {30, 0, 0},     {50, 0, 0},
               {250, 1, 150}, {70000, 12, 0}, {150000, 12, 50001}};
  for (const Case& c : cases) {
    Start(key);
    game::GameState& s = game::State();
    s.scores[1] = c.score;
    s.doubling_count = static_cast<std::int16_t>(c.doublings);
    s.point_value = static_cast<std::int32_t>(100 << c.doublings);
    ASSERT_TRUE(Ask());
    EXPECT_EQ(s.scores[1], c.after) << c.score << " " << c.doublings;
    EXPECT_EQ(s.doubling_count, 0);
    EXPECT_EQ(s.point_value, 100);

    const std::vector<Ev> log = Log();
    // Answered at 0: highlight, 1000 ms, then the falling sweep 405..235 Hz, 4 ms a step.
    std::vector<Ev> want;
    long long t = 1000;
    for (int hz = 405; hz >= 235; --hz, t += 4) want.push_back({t, hz});
    want.push_back({t, 0});
    t += 150;
    const int babble[3][9] = {{391, 392, 346, 390, 386, 387, 400, 330, 359},
                              {356, 394, 391, 368, 367, 359, 366, 392, 368},
                              {393, 378, 399, 397, 389, 375, 393, 392, 378}};
    const int rests[3] = {150, 150, 250};
    for (int g = 0; g < 3; ++g) {
      for (int hz : babble[g]) {
        want.push_back({t, hz});
        t += 10;
      }
      want.push_back({t, 0});
      t += rests[g];
    }
    // Five flashes of the penalty, 140 Hz for 50 ms, 450 ms apart; then 30 Hz for 300 ms.
    for (int f = 0; f < 5; ++f) {
      want.push_back({t, 140});
      want.push_back({t + 50, 0});
      t += 450;
    }
    want.push_back({t, 30});
    want.push_back({t + 300, 0});
    EXPECT_EQ(log, want) << c.score << " " << c.doublings;
  }
}

TEST_F(QuestionTest, TheBoardComesBackAndTheBarShowsWhatIsLeft) {
  const std::string key = RightKey();
  Start("<wait " + std::to_string(PollTimeAtDrop(20) + 100) + ">" + key);
  // A patterned board, with a full bonus bar (white under it, as on the title picture).
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) gfx::PutPixel(x, y, (x * 5 + y * 3) % 4);
  gfx::SetFillColour(3);
  gfx::FillBar(98, 109, 297, 116);
  game::DrawBonusBar(25);
  const platform::ScreenPixels before = platform::Screen();
  ASSERT_TRUE(Ask());
  const platform::ScreenPixels& after = platform::Screen();
  for (int y = 17; y <= 27; ++y)
    for (int x = 20; x <= 300; ++x)
      ASSERT_EQ(after[static_cast<std::size_t>(y * 320 + x)],
                before[static_cast<std::size_t>(y * 320 + x)])
          << "bonus strip at " << x << "," << y;
  // 30 bonus points left: 15 diamonds, then the award drained them all.
  EXPECT_FALSE(AnyPixel(98, 109, 297, 116, 2));
  EXPECT_FALSE(AnyPixel(98, 109, 297, 116, 0));
}

TEST_F(QuestionTest, BoardFields) {
  Start("");
  game::ShowScore(1, 4321);
  EXPECT_EQ(Pixel(35, 145), 2);
  EXPECT_EQ(Pixel(110, 160), 2);
  EXPECT_FALSE(AnyPixel(47, 150, 62, 157, 0));  // "  4321": two blanks first
  EXPECT_TRUE(AnyPixel(63, 150, 94, 157, 0));
  game::ShowScore(7, 999999);  // any side but 1 is side 2
  EXPECT_EQ(Pixel(211, 145), 2);
  EXPECT_TRUE(AnyPixel(223, 150, 230, 157, 0));
  game::ShowPoints(-50);
  EXPECT_EQ(Pixel(211, 91), 1);
  EXPECT_EQ(Pixel(269, 101), 1);
  EXPECT_FALSE(AnyPixel(218, 93, 233, 100, 0));  // "  -50"
  EXPECT_TRUE(AnyPixel(234, 93, 257, 100, 0));

  gfx::SetFillColour(3);
  gfx::FillBar(90, 105, 319, 120);
  game::DrawBonusBar(3);
  EXPECT_TRUE(AnyPixel(98, 109, 121, 116, 2));
  EXPECT_FALSE(AnyPixel(122, 109, 319, 116, 2));
  game::DrawBonusBar(-4);  // nothing, and no crash
  game::DrawBonusBar(40);  // the bar has room for 25
  EXPECT_TRUE(AnyPixel(290, 109, 297, 116, 2));
  EXPECT_FALSE(AnyPixel(298, 109, 319, 116, 2));
}

TEST_F(QuestionTest, EachTuneToTheMillisecondWithThePictureChangingBetweenItsStrings) {
  for (int t = 1; t <= 4; ++t) {
    Start("");
    game::State().animation_frame = 3;
    game::PlayRightAnswerTune(t);
    EXPECT_EQ(game::State().animation_frame, 4);
    EXPECT_EQ(Pixel(114, 110), 3);  // picture 4 (white in this fixture) at (114, 110)
    long long at = 0;
    EXPECT_EQ(Log(), Changes(ExpectedTune(t, at))) << "tune " << t;
    EXPECT_EQ(at, static_cast<long long>(platform::Ticks())) << "tune " << t;
  }
}

TEST_F(QuestionTest, CtrlCDuringATuneEndsTheProgramWithCodeZero) {
  Start("<ahead><Ctrl+C>");
  try {
    game::PlayRightAnswerTune(1);
    FAIL() << "the tune played on";
  } catch (const platform::ExitRequest& e) {
    EXPECT_EQ(e.code, 0);
  }
}

}  // namespace
