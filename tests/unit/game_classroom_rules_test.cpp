// The classroom rules: how they are read from the settings, the deal of a category's questions,
// the countdown's tick for an answer time, the winner's line, and the right answer's outline,
// seen in a seeded game run in-process with a camera at the pause after the answer (no key wait
// falls in that pause, so no scripted-run picture can show it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/classroom_rules.h"
#include "game/game_state.h"
#include "game/question.h"
#include "game/question_deck.h"
#include "game/trivia.h"
#include "game/turns.h"
#include "platform/backend.h"
#include "platform/settings.h"
#include "platform/video.h"
#include "tests/support/fixture_disk.h"
#include "tests/support/headless_session.h"
#include "tests/support/pause_camera.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"
#include "toolkit/random.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Picture = std::vector<std::uint8_t>;

TEST(ClassroomRules, ReadFromTheSettingsWithEveryRuleOffUnlessTurnedOn) {
  struct Case {
    std::map<std::string, std::string, std::less<>> settings;
    game::ClassroomRules want;
  } cases[] = {
      {{}, {false, false, 15, false}},
      {{{"deal", "on"}, {"show-answer", "yes"}, {"answer-time", "30"}, {"winner", "YES"}},
       {true, true, 30, true}},
      {{{"deal", "off"}, {"show-answer", "no"}, {"winner", "On"}}, {false, false, 15, true}},
      // Words the reader does not know leave a rule off.
      {{{"deal", "true"}, {"show-answer", ""}, {"winner", "1"}}, {false, false, 15, false}},
      // The answer time's range, both ends included; anything else keeps 15.
      {{{"answer-time", "5"}}, {false, false, 5, false}},
      {{{"answer-time", "240"}}, {false, false, 240, false}},
      {{{"answer-time", "4"}}, {false, false, 15, false}},
      {{{"answer-time", "241"}}, {false, false, 15, false}},
      {{{"answer-time", "0"}}, {false, false, 15, false}},
      {{{"answer-time", "-30"}}, {false, false, 15, false}},
      {{{"answer-time", "30s"}}, {false, false, 15, false}},
      {{{"answer-time", "3O"}}, {false, false, 15, false}},
      {{{"answer-time", ""}}, {false, false, 15, false}},
      {{{"answer-time", "99999999999999999999"}}, {false, false, 15, false}},
  };
  for (const Case& c : cases) {
    const auto lookup = [&](std::string_view key) -> std::optional<std::string> {
      const auto it = c.settings.find(key);
      if (it == c.settings.end()) return std::nullopt;
      return it->second;
    };
    const game::ClassroomRules rules = game::ReadClassroomRules(lookup);
    std::string where;
    for (const auto& [k, v] : c.settings) where += k + "=" + v + " ";
    SCOPED_TRACE(where);
    EXPECT_EQ(rules.deal, c.want.deal);
    EXPECT_EQ(rules.show_answer, c.want.show_answer);
    EXPECT_EQ(rules.answer_seconds, c.want.answer_seconds);
    EXPECT_EQ(rules.winner, c.want.winner);
  }
}

TEST(ClassroomRules, TheAnswerTimeSpreadsTheSameFiftyPointsOverItsSeconds) {
  const game::ClassroomRules usual;
  EXPECT_EQ(game::BonusTickMs(usual), game::kBonusTickMs);
  for (int seconds : {5, 15, 30, 240}) {
    game::ClassroomRules rules;
    rules.answer_seconds = seconds;
    EXPECT_EQ(game::BonusTickMs(rules) * 50, seconds * 1000) << seconds;
  }
}

// Deals `rounds` times `count` questions from a fresh deck.
std::vector<int> Deal(int count, int rounds, std::uint32_t seed) {
  toolkit::SeedRandom(seed);
  game::QuestionDeck deck;
  std::vector<int> dealt;
  for (int i = 0; i < rounds * count; ++i) dealt.push_back(game::DealQuestion(deck, count));
  return dealt;
}

TEST(QuestionDeck, EveryQuestionComesOnceBeforeAnyComesAgain) {
  for (int count : {1, 2, 3, 7, 50}) {
    for (std::uint32_t seed : {1u, 2u, 99u}) {
      SCOPED_TRACE("count " + std::to_string(count) + " seed " + std::to_string(seed));
      const std::vector<int> dealt = Deal(count, 4, seed);
      for (int round = 0; round < 4; ++round) {
        const auto from = dealt.begin() + round * count;
        std::vector<int> one_round(from, from + count);
        std::sort(one_round.begin(), one_round.end());
        std::vector<int> all(static_cast<std::size_t>(count));
        for (int q = 0; q < count; ++q) all[static_cast<std::size_t>(q)] = q + 1;
        EXPECT_EQ(one_round, all) << "round " << round;
      }
      // Not even across a new shuffle does a question come twice in a row.
      if (count > 1) {
        EXPECT_EQ(std::adjacent_find(dealt.begin(), dealt.end()), dealt.end());
      }
    }
  }
  // The seed decides the order; another seed deals another one.
  EXPECT_EQ(Deal(50, 1, 5), Deal(50, 1, 5));
  EXPECT_NE(Deal(50, 1, 5), Deal(50, 1, 6));
  std::vector<int> in_order(50);
  for (int q = 0; q < 50; ++q) in_order[static_cast<std::size_t>(q)] = q + 1;
  EXPECT_NE(Deal(50, 1, 5), in_order);
}

TEST(QuestionDeck, CountsOutsideTheCategoryAndACountThatChanges) {
  toolkit::SeedRandom(3);
  game::QuestionDeck deck;
  EXPECT_EQ(game::DealQuestion(deck, 0), 1);  // nothing to deal: question 1, as without the rule
  EXPECT_EQ(game::DealQuestion(deck, -4), 1);
  std::set<int> seen;
  for (int i = 0; i < 50; ++i) seen.insert(game::DealQuestion(deck, 200));
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 50);
  // Another count starts a new deck of that many.
  game::DealQuestion(deck, 50);
  seen.clear();
  for (int i = 0; i < 4; ++i) seen.insert(game::DealQuestion(deck, 4));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST(WinnerLine, NamesTheWinningTeamADrawOrTheSinglePlayersShare) {
  struct Case {
    std::uint8_t mode;
    std::string name1, name2;
    std::int32_t score1, score2, best;
    std::string want;
  } cases[] = {
      {game::kTeamPlay, "Red", "Blue", 450, 300, 0, "Red wins the game!"},
      {game::kTeamPlay, "Red", "Blue", 0, 150, 0, "Blue wins the game!"},
      {game::kTeamPlay, "Red", "Blue", 300, 300, 0, "The game is a draw."},
      {game::kTeamPlay, "Red", "Blue", 0, 0, 0, "The game is a draw."},
      {game::kTeamPlay, "Abcdefghij", "Blue", 999999, 0, 0, "Abcdefghij wins the game!"},
      {game::kTeamPlay, "   ", "Blue", 20, 0, 0, "Team 1 wins the game!"},
      {game::kTeamPlay, "Red", "Blue  ", 0, 20, 0, "Blue wins the game!"},
      {game::kSinglePlayer, "Bob", "", 1350, 0, 3000, "You scored 1350 of 3000."},
      {game::kSinglePlayer, "Bob", "", 0, 0, 3000, "You scored 0 of 3000."},
      {game::kSinglePlayer, "Bob", "", 999999, 0, 999999, "You scored 999999 of 999999."},
      // The best never shows below the score.
      {game::kSinglePlayer, "Bob", "", 600, 0, 450, "You scored 600 of 600."},
  };
  for (const Case& c : cases) {
    game::GameState state;
    state.play_mode = c.mode;
    state.sides[1].side_name = c.name1;
    state.sides[2].side_name = c.name2;
    state.scores = {0, c.score1, c.score2};
    state.best_score = c.best;
    const std::string line = game::WinnerLine(state);
    EXPECT_EQ(line, c.want);
    // Centred under "Game Over", inside the game-over box's borders.
    EXPECT_LE(line.size(), 28u) << line;
  }
}

bool Asking(ScreenView s) { return TextAt(s, 78, 175, "Press number to choose.", 3); }
bool SpacePrompt(ScreenView s) { return TextAt(s, 50, 100, "Press SPACEBAR for question.", 3); }

// The outline of answer row `row` (1..4), drawn whole in the colour.
bool RowOutlined(ScreenView s, int row, int colour) {
  const int top = 117 + 12 * (row - 1), bottom = 128 + 12 * (row - 1);
  return AreaIs(s, 36, top, 283, top, colour) && AreaIs(s, 36, bottom, 283, bottom, colour) &&
         AreaIs(s, 36, top, 36, bottom, colour) && AreaIs(s, 283, top, 283, bottom, colour);
}
int OutlinedRow(ScreenView s, int colour) {
  int found = 0;
  for (int row = 1; row <= 4; ++row) {
    if (RowOutlined(s, row, colour)) found = found == 0 ? row : -1;
  }
  return found;
}
// The row (1..4) that shows "Right", or 0.
int RightRow(ScreenView s) {
  for (int row = 1; row <= 4; ++row) {
    if (TextAt(s, 40, 119 + 12 * (row - 1), std::to_string(row) + " Right", 3)) return row;
  }
  return 0;
}

// Whole games of the real program, in-process on the headless backend in a scratch program disk
// with our four small categories.
class ShowAnswerGame : public HeadlessFixture {
 protected:
  void SetUp() override {
    disk_ = dir_ / "disk";
    fs::create_directories(disk_);
    FourCategoryProgramDisk(disk_, RightFirstCategory);
    fs::create_directories(dir_ / "config" / "quimbaly-trivia");
    old_cwd_ = fs::current_path();
    fs::current_path(disk_);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const std::string var = std::string("TRIVIA_DRIVE_") + letter;
      ::setenv(var.c_str(), (dir_ / (std::string("drive-") + letter)).c_str(), 1);
    }
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    HeadlessFixture::TearDown();
    ::unsetenv("TRIVIA_SEED");
    ::unsetenv("XDG_CONFIG_HOME");
  }

  // The rule as a command-line flag gives it (the settings file is read once per process, so the
  // file's way is left to the scripted runs of the program).
  static void ShowAnswerFlag(const char* value) {
    platform::SetCommandLineSetting("show-answer", value);
  }

  // Runs the game with the keys and seed; returns the screen at its end (the keys used up) and
  // the pictures at the pauses of a second after an answer.
  Picture Run(const std::string& keys, int seed) {
    ::setenv("TRIVIA_SEED", std::to_string(seed).c_str(), 1);
    platform::SetActiveBackend(nullptr);
    backend_ = MakeScriptedBackend(dir_.path(), keys, /*sound_log=*/true);
    camera_ = std::make_unique<PauseCamera>(*backend_, 1000);
    platform::SetActiveBackend(camera_.get());
    EXPECT_EQ(ExitCodeOf(game::TriviaMain), platform::kExitScriptUsedUp);
    return {platform::Screen().begin(), platform::Screen().end()};
  }
  // The picture of the pause after the answer: the question box still open.
  Picture AfterAnswer() {
    for (const Picture& p : camera_->shots)
      if (Asking(p)) return p;
    ADD_FAILURE() << "no pause with the question open";
    return {};
  }

  fs::path disk_, old_cwd_;
  std::unique_ptr<PauseCamera> camera_;
};

const std::string kSingle = "11bob<Enter>1234";

TEST_F(ShowAnswerGame, TheRightRowIsOutlinedAfterAWrongAnswerOrATimeOutOnly) {
  ShowAnswerFlag("on");
  // A seed whose first spin lands on a category, and the row of the right answer there.
  int seed = 1;
  int right = 0;
  for (; seed < 60; ++seed) {
    const Picture end = Run(kSingle + " 1", seed);
    if (Asking(end)) {
      right = RightRow(end);
      break;
    }
  }
  ASSERT_NE(right, 0) << "no seed lands on a category";
  const int wrong = right % 4 + 1;

  struct Case {
    std::string answer;
    int white_row;   // the chosen row's outline
    int orange_row;  // the right answer's outline
  } cases[] = {
      {std::to_string(wrong), wrong, right},
      {"<wait 20000>x", 0, right},  // the countdown runs out; "x" waits at the space-bar prompt
      {std::to_string(right), right, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const Picture end = Run(kSingle + " 1" + c.answer, seed);
    EXPECT_TRUE(SpacePrompt(end));
    const Picture pause = AfterAnswer();
    EXPECT_EQ(OutlinedRow(pause, 3), c.white_row);
    EXPECT_EQ(OutlinedRow(pause, 2), c.orange_row);
    // The outline goes with the question box.
    EXPECT_EQ(OutlinedRow(end, 2), 0);
    // CLASSROOM_SCREENSHOTS=<folder> keeps the wrong answer's picture for the documentation.
    const char* folder = std::getenv("CLASSROOM_SCREENSHOTS");
    if (folder && c.white_row == wrong && pause.size() == platform::Screen().size()) {
      std::copy(pause.begin(), pause.end(), platform::Screen().begin());
      EXPECT_TRUE(platform::WriteScreenPng((fs::path(folder) / "show-answer.png").string()));
    }
  }
}

TEST_F(ShowAnswerGame, WithoutTheRuleAWrongAnswerOutlinesOnlyTheChosenRow) {
  ShowAnswerFlag("off");
  for (int seed = 1; seed < 60; ++seed) {
    const Picture end = Run(kSingle + " 1", seed);
    if (!Asking(end)) continue;
    const int right = RightRow(end);
    ASSERT_NE(right, 0);
    const int wrong = right % 4 + 1;
    Run(kSingle + " 1" + std::to_string(wrong), seed);
    const Picture pause = AfterAnswer();
    EXPECT_EQ(OutlinedRow(pause, 3), wrong);
    EXPECT_EQ(OutlinedRow(pause, 2), 0);
    return;
  }
  FAIL() << "no seed lands on a category";
}

}  // namespace
