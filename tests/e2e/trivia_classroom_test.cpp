// Scripted games with the classroom rules turned on in a settings file: the deal of each
// category's questions, a longer answer time and the winner named in the game-over box; and a
// settings file with every rule off (or an answer time out of range) playing exactly as none.
// Our own four small categories of three questions stand on the program disk.
// CLASSROOM_SCREENSHOTS=<folder> keeps a picture of each rule for the documentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_disk.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Screen = std::vector<std::uint8_t>;

long ScoreOf(const Screen& s, int side) { return NumberAt(s, side == 1 ? 47 : 223, 150, 6, 0); }
bool SpacePrompt(const Screen& s) { return TextAt(s, 50, 100, "Press SPACEBAR for question.", 3); }
bool Asking(const Screen& s) { return TextAt(s, 78, 175, "Press number to choose.", 3); }
bool GameOver(const Screen& s) {
  return TextAt(s, 128, 79, "Game Over", 3) && TextAt(s, 60, 100, "Press any key to continue.", 3);
}
// The winner rule's line, centred under "Game Over".
bool WinnerSays(const Screen& s, const std::string& text) { return CentredAt(s, 164, 89, text, 3); }
int RightRow(const Screen& s) {
  for (int row = 1; row <= 4; ++row) {
    if (TextAt(s, 40, 119 + 12 * (row - 1), std::to_string(row) + " Right", 3)) return row;
  }
  return 0;
}
// The question a screen asks: category tag 1..4 and question 1..3, or {0, 0}.
struct Asked {
  int category = 0, question = 0;
  bool operator==(const Asked&) const = default;
};
Asked QuestionOn(const Screen& s) {
  for (int k = 1; k <= 4; ++k)
    for (int q = 1; q <= 3; ++q)
      if (TextAt(s, 40, 74, std::to_string(k) + " question " + std::to_string(q), 3)) return {k, q};
  return {};
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kSingle = "11bob<Enter>1234";
const std::string kPairs = "12red<Enter>ann<Enter><Enter>blue<Enter>dan<Enter><Enter>1234";

// Times of the speaker changes to a frequency.
std::vector<long> TimesOf(const std::string& log, int hz) {
  std::istringstream in(log);
  std::vector<long> out;
  long ms = 0;
  int f = 0;
  while (in >> ms >> f)
    if (f == hz) out.push_back(ms);
  return out;
}

class TriviaClassroom : public ::testing::Test {
 protected:
  void SetUp() override { FourCategoryProgramDisk(dir_.path(), RightFirstCategory); }

  // Runs the game with the settings file (none when `settings` is nullopt); every screen it
  // waited on lands in screens_, the sound log in log_.
  int Run(const std::string& keys, int seed, const std::optional<std::string>& settings) {
    const fs::path config = dir_ / "config";
    fs::remove_all(config);
    fs::create_directories(config / "quimbaly-trivia");
    if (settings) {
      WriteFile(config / "quimbaly-trivia" / "settings.ini", *settings);
      EXPECT_EQ(ReadFile(config / "quimbaly-trivia" / "settings.ini"), *settings);
    }
    const RunResult r = RunTakingScreens("trivia", dir_.path(), keys,
                                         {{"XDG_CONFIG_HOME", config.string()},
                                          {"TRIVIA_SEED", std::to_string(seed)},
                                          {"TRIVIA_SOUND_LOG", (dir_ / "sound.log").string()}},
                                         screens_);
    log_ = ReadFile(dir_ / "sound.log");
    stderr_ = r.stderr_text;
    return r.exit_code;
  }
  std::vector<int> Where(const std::function<bool(const Screen&)>& test) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < screens_.size(); ++i)
      if (test(screens_[i])) found.push_back(static_cast<int>(i));
    return found;
  }
  // The picture the program wrote for screen i, kept for the documentation when asked.
  void Keep(int i, const std::string& name) const {
    const char* folder = std::getenv("CLASSROOM_SCREENSHOTS");
    if (!folder) return;
    char file[16];
    std::snprintf(file, sizeof file, "%04d.png", i + 1);
    fs::copy_file(dir_ / "shots" / file, fs::path(folder) / name,
                  fs::copy_options::overwrite_existing);
  }
  std::vector<Asked> QuestionsAsked() const {
    std::vector<Asked> asked;
    for (const Screen& s : screens_)
      if (Asking(s) && !(QuestionOn(s) == Asked{})) asked.push_back(QuestionOn(s));
    return asked;
  }

  ScratchDir dir_;
  std::vector<Screen> screens_;
  std::string log_;
  std::string stderr_;
};

TEST_F(TriviaClassroom, EveryRuleOffOrOutOfRangePlaysAsWithoutASettingsFile) {
  // A whole game: every turn Space, "1" to play, "4" to answer; then the game-over box.
  const std::string keys = kSingle + Repeat(" 14", 60);
  ASSERT_EQ(Run(keys, 7, std::nullopt), 250);
  const std::vector<Screen> today = screens_;
  const std::string today_log = log_;
  ASSERT_EQ(Where(GameOver).size(), 1u);
  // Lines the settings reader cannot use are named on stderr (one each) and the game goes on.
  const struct {
    std::string file;
    int lines_skipped;
  } files[] = {
      {"deal = off\nshow-answer = no\nanswer-time = 15\nwinner = off\n", 0},
      {"answer-time = 300\n", 1},
      {"answer-time = soon\n", 1},
      {"deal = maybe\nwinner = sometimes\n", 2},
  };
  for (const auto& [file, lines_skipped] : files) {
    SCOPED_TRACE(file);
    ASSERT_EQ(Run(keys, 7, file), 250);
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), lines_skipped) << stderr_;
    EXPECT_TRUE(screens_ == today) << "the screens changed";
    EXPECT_EQ(log_, today_log);
  }
}

TEST_F(TriviaClassroom, DealAsksNoQuestionTwiceUntilItsCategoryIsDealtOut) {
  // The same game with and without the rule: the spins and the answer rows come from the same
  // seeds, so the same categories come up in the same order; only the questions differ.
  const std::string keys = kSingle + Repeat(" 14", 60);
  const int seed = 7;
  ASSERT_EQ(Run(keys, seed, "deal = off\n"), 250);
  const std::vector<Asked> drawn = QuestionsAsked();
  ASSERT_EQ(Run(keys, seed, "deal = on\n"), 250);
  const std::vector<Asked> dealt = QuestionsAsked();
  ASSERT_EQ(Where(GameOver).size(), 1u);
  ASSERT_EQ(dealt.size(), drawn.size());
  ASSERT_GE(dealt.size(), 12u);

  bool drawn_repeats_early = false;
  for (int k = 1; k <= 4; ++k) {
    std::vector<int> with_deal, without;
    for (std::size_t i = 0; i < dealt.size(); ++i) {
      EXPECT_EQ(dealt[i].category, drawn[i].category) << "question " << i;
      if (dealt[i].category == k) with_deal.push_back(dealt[i].question);
      if (drawn[i].category == k) without.push_back(drawn[i].question);
    }
    // Every three questions of a category are its three, in any order.
    for (std::size_t i = 0; i < with_deal.size(); ++i) {
      const std::size_t round = i / 3 * 3;
      for (std::size_t j = round; j < i; ++j)
        EXPECT_NE(with_deal[j], with_deal[i]) << "category " << k << " question " << i;
    }
    for (std::size_t i = 0; i < without.size(); ++i)
      for (std::size_t j = i / 3 * 3; j < i; ++j)
        drawn_repeats_early = drawn_repeats_early || without[j] == without[i];
  }
  EXPECT_TRUE(drawn_repeats_early) << "this seed's game without the rule repeats a question early";

  // The picture: the third question of a category, the one its first two left.
  std::vector<int> seen(5, 0);
  for (int i : Where(Asking)) {
    const Asked a = QuestionOn(screens_[static_cast<std::size_t>(i)]);
    if (a.category != 0 && ++seen[static_cast<std::size_t>(a.category)] == 3) {
      Keep(i, "deal.png");
      break;
    }
  }
}

TEST_F(TriviaClassroom, AnswerTimeOfThirtySecondsCountsTheSameBonusDownTwiceAsSlowly) {
  const std::string settings = "answer-time = 30\n";
  int seed = 1;
  for (; seed < 60; ++seed) {
    Run(kSingle + " 1", seed, settings);
    if (!screens_.empty() && Asking(screens_.back())) break;
  }
  ASSERT_LT(seed, 60) << "no seed lands on a category";
  const int right = RightRow(screens_.back());
  ASSERT_NE(right, 0);
  const std::string to_question = kSingle + " 1";

  // Left to run out: 25 clicks 1200 ms apart (a diamond every two drops of 600 ms), the last
  // at 30 s; an "x" typed at 15 s is read and ignored, and shows the strip half gone.
  ASSERT_EQ(Run(to_question + "<wait 15000>x<wait 40000>x", seed, settings), 250);
  const std::vector<long> clicks = TimesOf(log_, 40);
  ASSERT_EQ(clicks.size(), 25u);
  for (std::size_t i = 1; i < clicks.size(); ++i) EXPECT_EQ(clicks[i] - clicks[i - 1], 1200);
  const std::vector<int> asking = Where(Asking);
  ASSERT_EQ(asking.size(), 2u);
  const Screen& half = screens_[static_cast<std::size_t>(asking[1])];
  // At 15 s the bonus is 25: diamonds 0..12 of the strip are left, 13..24 gone.
  EXPECT_FALSE(AreaIs(half, 98 + 8 * 12, 19, 98 + 8 * 12 + 7, 26, 3));
  EXPECT_TRUE(AreaIs(half, 98 + 8 * 13, 19, 98 + 8 * 25 - 1, 26, 3));
  Keep(asking[1], "answer-time.png");
  // The time-out follows the last click, 20 Hz then 30 Hz; nothing is scored.
  const std::vector<long> low = TimesOf(log_, 20);
  ASSERT_EQ(low.size(), 1u);
  EXPECT_EQ(low[0], clicks.back() + 5);
  EXPECT_TRUE(SpacePrompt(screens_.back()));
  EXPECT_EQ(ScoreOf(screens_.back(), 1), 0);

  // Answered right half-way, the bonus values are those of 15 seconds: 100 + 25.
  // The polling time to the 25th drop at 15000 ms, less the 12 clicks' 5 ms, plus half a tick.
  ASSERT_EQ(Run(to_question + "<wait 15240>" + std::to_string(right) + "x", seed, settings), 250);
  EXPECT_TRUE(SpacePrompt(screens_.back()));
  EXPECT_EQ(ScoreOf(screens_.back(), 1), 125);
}

TEST_F(TriviaClassroom, WinnerNamesTheWinningTeamOrADrawOrTheSinglePlayersShare) {
  const std::string settings = "winner = on\n";
  {
    SCOPED_TRACE("teams passing every turn: nobody scores");
    ASSERT_EQ(Run(kPairs + Repeat(" 2", 200), 4, settings), 1);
    const std::vector<int> over = Where(GameOver);
    ASSERT_EQ(over.size(), 1u);
    const Screen& box = screens_[static_cast<std::size_t>(over[0])];
    EXPECT_EQ(ScoreOf(box, 1), 0);
    EXPECT_EQ(ScoreOf(box, 2), 0);
    EXPECT_TRUE(WinnerSays(box, "The game is a draw."));
    Keep(over[0], "winner-draw.png");
  }
  {
    SCOPED_TRACE("teams answering every question with 4");
    ASSERT_EQ(Run(kPairs + Repeat(" 14", 80), 7, settings), 250);
    const std::vector<int> over = Where(GameOver);
    ASSERT_EQ(over.size(), 1u);
    const Screen& box = screens_[static_cast<std::size_t>(over[0])];
    const long red = ScoreOf(box, 1), blue = ScoreOf(box, 2);
    ASSERT_NE(red, blue) << "this seed's game has a winner";
    EXPECT_TRUE(WinnerSays(box, red > blue ? "Red wins the game!" : "Blue wins the game!"));
    Keep(over[0], "winner-teams.png");
  }
  {
    SCOPED_TRACE("one player passing every turn: 20 questions of 150 left unplayed");
    ASSERT_EQ(Run(kSingle + Repeat(" 2", 200), 4, settings), 1);
    const std::vector<int> over = Where(GameOver);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_TRUE(WinnerSays(screens_[static_cast<std::size_t>(over[0])], "You scored 0 of 3000."));
  }
  {
    SCOPED_TRACE("one player answering every question with 4");
    ASSERT_EQ(Run(kSingle + Repeat(" 14", 60), 7, settings), 250);
    const std::vector<int> over = Where(GameOver);
    ASSERT_EQ(over.size(), 1u);
    const Screen& box = screens_[static_cast<std::size_t>(over[0])];
    const long score = ScoreOf(box, 1);
    ASSERT_GT(score, 0);
    // The best: every question asked answered at once, 150 each and more after a mystery box.
    const long questions = static_cast<long>(Where(Asking).size());
    long best = -1;
    for (long b = 150 * questions; b <= 150 * questions + 5000 && best < 0; b += 50) {
      if (WinnerSays(box, "You scored " + std::to_string(score) + " of " + std::to_string(b) + "."))
        best = b;
    }
    EXPECT_GE(best, score) << "the line shows this score against a best of at least "
                           << 150 * questions;
    Keep(over[0], "winner-single.png");
  }
  {
    SCOPED_TRACE("without the rule the box has no such line");
    ASSERT_EQ(Run(kPairs + Repeat(" 14", 80), 7, "winner = off\n"), 250);
    const std::vector<int> over = Where(GameOver);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_TRUE(AreaIs(screens_[static_cast<std::size_t>(over[0])], 40, 88, 279, 98, 0));
  }
}

}  // namespace
