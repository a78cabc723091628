// Scripted runs of whole games: the space-bar prompt, the spinner with its clicks, play or pass,
// the team rotation and pass rule, the mystery box, 20 counted turns and the game-over box.
// Our own four small categories stand on the program disk; the game starts from the main menu
// with "1", the players, and the categories "1234".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fixture_disk.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Screen = std::vector<std::uint8_t>;

constexpr int kRing = 74;

long ScoreOf(const Screen& s, int side) { return NumberAt(s, side == 1 ? 47 : 223, 150, 6, 0); }

bool SpacePrompt(const Screen& s) { return TextAt(s, 50, 100, "Press SPACEBAR for question.", 3); }
bool PlayOrPass(const Screen& s) {
  return CentredAt(s, 145, 98, "1  Play", 3) && CentredAt(s, 145, 118, "2  Pass", 3) &&
         TextAt(s, 74, 170, "Press number to choose.", 3);
}
bool OnMystery(const Screen& s) { return CentredAt(s, 155, 78, "Mystery Box", 3); }
bool Question(const Screen& s) { return TextAt(s, 78, 175, "Press number to choose.", 3); }
bool GameOver(const Screen& s) {
  return TextAt(s, 128, 79, "Game Over", 3) && TextAt(s, 60, 100, "Press any key to continue.", 3);
}
bool MainMenu(const Screen& s) { return TextAt(s, 90, 56, "1  Play Game", 3); }
bool PlayerIs(const Screen& s, bool play_or_pass, const std::string& name) {
  return TextAt(s, 88, play_or_pass ? 148 : 79, "Player: " + name, 3);
}
// Where each place of the ring has its marker cell (side columns stand left of their x).
void MarkerCell(int p, int& x, int& y) {
  if (p <= 33) {
    x = 28 + 8 * (p - 1), y = 22;
  } else if (p <= 37) {
    x = 297 - 8, y = 30 + 8 * (p - 34);
  } else if (p <= 70) {
    x = 284 - 8 * (p - 38), y = 61;
  } else {
    x = 30 - 8, y = 54 - 8 * (p - 71);
  }
}
// The places whose cells hold pixels of the colour.
std::vector<int> MarkersIn(const Screen& s, int colour) {
  std::vector<int> places;
  for (int p = 1; p <= kRing; ++p) {
    int x = 0, y = 0;
    MarkerCell(p, x, y);
    bool any = false;
    for (int yy = y; yy < y + 8; ++yy)
      for (int xx = x; xx < x + 8; ++xx) any = any || PixelOf(s, xx, yy) == colour;
    if (any) places.push_back(p);
  }
  return places;
}
int SquareOf(int p) {
  if (p <= 13 || p >= 73) return 1;
  if (p <= 20) return 5;
  if (p <= 35) return 2;
  if (p <= 50) return 3;
  if (p <= 57) return 5;
  return 4;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kSingle = "11bob<Enter>1234";
const std::string kTeams =
    "12red<Enter>ann<Enter>bo<Enter>cy<Enter><Enter>blue<Enter>dan<Enter>eve<Enter><Enter>1234";
const std::string kPairs = "12red<Enter>ann<Enter><Enter>blue<Enter>dan<Enter><Enter>1234";

// One speaker change of the sound log.
struct Tone {
  long ms;
  int hz;
};

class TriviaGame : public ::testing::Test {
 protected:
  void SetUp() override { FourCategoryProgramDisk(dir_.path(), RightFirstCategory); }

  // Runs the game; every screen it waited on lands in screens_ (or only the last one).
  int Run(const std::string& keys, int seed, bool every_screen = true) {
    const fs::path shots = dir_ / "shots";
    fs::remove_all(shots);
    fs::create_directories(shots);
    std::map<std::string, std::string> env = {{"TRIVIA_SOUND_LOG", (dir_ / "sound.log").string()},
                                              {"TRIVIA_SEED", std::to_string(seed)},
                                              {"TRIVIA_SCREEN", (dir_ / "final.png").string()}};
    if (every_screen) env.emplace("TRIVIA_SCREENS", shots.string());
    const RunResult r = RunScripted("trivia", dir_.path(), keys, env);
    screens_ = ReadScreens(shots);
    if (!every_screen) screens_.push_back(ReadScreenPicture(dir_ / "final.png"));
    return r.exit_code;
  }

  std::vector<int> Where(const std::function<bool(const Screen&)>& test) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < screens_.size(); ++i) {
      if (screens_[i].size() == 320u * 200u && test(screens_[i]))
        found.push_back(static_cast<int>(i));
    }
    return found;
  }
  const Screen& At(int i) const { return screens_.at(static_cast<std::size_t>(i)); }

  std::vector<Tone> SoundLog() const {
    std::istringstream in(ReadFile(dir_ / "sound.log"));
    std::vector<Tone> log;
    Tone t{};
    while (in >> t.ms >> t.hz) log.push_back(t);
    return log;
  }
  // The spins: the clicks of each (a spin's last step pauses 213 ms, no step inside one that
  // long), with the pause after every click.
  struct Spin {
    long start_ms = 0, end_ms = 0;  // the first click's start, the last click's end
    int steps = 0;
    std::vector<long> pauses;
    bool clicks_ok = true;
  };
  std::vector<Spin> Spins() const {
    const std::vector<Tone> log = SoundLog();
    std::vector<Spin> spins;
    long last_end = -100000;
    for (std::size_t i = 0; i + 2 < log.size(); ++i) {
      if (log[i].hz != 500) continue;
      if (log[i].ms - last_end >= 213 || spins.empty()) {
        spins.push_back({});
        spins.back().start_ms = log[i].ms;
      }
      Spin& spin = spins.back();
      if (!spin.pauses.empty() || spin.steps > 0) spin.pauses.push_back(log[i].ms - last_end);
      ++spin.steps;
      spin.clicks_ok = spin.clicks_ok && log[i + 1].hz == 400 && log[i + 1].ms - log[i].ms == 10 &&
                       log[i + 2].hz == 0 && log[i + 2].ms - log[i + 1].ms == 10;
      last_end = log[i + 2].ms;
      spin.end_ms = last_end;
      i += 2;
    }
    return spins;
  }
  // The squares the spins stopped on: the first spin of the program starts at place 1.
  std::vector<int> Squares() const {
    std::vector<int> squares;
    int place = 1;
    for (const Spin& s : Spins()) {
      place = (place - 1 + s.steps - 1) % kRing + 1;
      squares.push_back(SquareOf(place));
    }
    return squares;
  }

  ScratchDir dir_;
  std::vector<Screen> screens_;
};

// The saved image of the game's picture 5, from the built bundle: width, height, 2-bit pixels.
struct Image {
  int w = 0, h = 0;
  std::vector<int> pixels;
};
Image GamePicture(const fs::path& bundle_path, int index) {
  const std::string bytes = ReadFile(bundle_path);
  std::size_t at = 0;
  for (int i = 0; at + 2 <= bytes.size(); ++i) {
    const std::size_t n = static_cast<unsigned char>(bytes[at]) |
                          static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    if (i < index) {
      at += 2 + n;
      continue;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at + 2);
    Image image;
    image.w = b[0] | b[1] << 8;
    image.h = b[2] | b[3] << 8;
    const int row_bytes = (image.w + 3) / 4;
    for (int y = 0; y < image.h; ++y)
      for (int x = 0; x < image.w; ++x)
        image.pixels.push_back(b[4 + y * row_bytes + x / 4] >> (2 * (3 - x % 4)) & 3);
    return image;
  }
  return {};
}
bool ShowsImage(const Screen& s, const Image& image, int x0, int y0) {
  if (image.w == 0) return false;
  for (int y = 0; y < image.h; ++y)
    for (int x = 0; x < image.w; ++x)
      if (PixelOf(s, x0 + x, y0 + y) != image.pixels[static_cast<std::size_t>(y * image.w + x)])
        return false;
  return true;
}

TEST_F(TriviaGame, SinglePlayerPlaysTwentyCountedTurnsToTheGameOverBox) {
  // Every turn: Space, "1" to play, "4" to answer (a question, or ignored at the next prompt).
  const int seed = 7;
  ASSERT_EQ(Run(kSingle + Repeat(" 14", 60), seed), 250);
  const std::vector<int> over = Where(GameOver);
  ASSERT_EQ(over.size(), 1u) << "the game ends after its 20 counted turns";
  const int spins_played = static_cast<int>(Spins().size());
  const std::vector<int> squares = Squares();
  // Every question counts; a mystery box counts only when it takes the turn away.
  const long categories =
      std::count_if(squares.begin(), squares.end(), [](int q) { return q != 5; });
  EXPECT_LE(categories, 20);
  EXPECT_GE(spins_played, 20);
  // Every play on a category asked a question.
  EXPECT_EQ(static_cast<long>(Where(Question).size()), categories);
  // Exactly as many spins again, then any key for the game-over box and "3" at the main menu.
  ASSERT_EQ(Run(kSingle + Repeat(" 14", spins_played) + "x3", seed), 0);
  ASSERT_EQ(Where(GameOver).size(), 1u);
  const int game_over = Where(GameOver).front();
  EXPECT_EQ(static_cast<int>(Spins().size()), spins_played);
  const Screen& box = At(game_over);
  const long score = ScoreOf(box, 1);
  ASSERT_GT(score, 0) << "this seed answers some questions right";
  // Someone scored: picture 5 under the box.
  EXPECT_TRUE(ShowsImage(box, GamePicture(dir_ / "gamepics.img", 5), 126, 111));
  // The main menu follows; the score stays on the board until the menu clears it.
  const std::vector<int> menus = Where(MainMenu);
  ASSERT_GE(menus.size(), 2u);
  EXPECT_GT(menus.back(), game_over);
  for (int i = 0; i < game_over; ++i) {
    if (SpacePrompt(At(i))) {
      EXPECT_TRUE(PlayerIs(At(i), false, "Bob")) << i;
    }
  }
}

TEST_F(TriviaGame, TeamPlayersOfThreeAndTwoTakeTurnsInEntryOrder) {
  // Passing every turn, then Esc at the space-bar prompt: no game-over box, the main menu.
  ASSERT_EQ(Run(kTeams + Repeat(" 2", 12) + "<Esc>3", 3), 0);
  const std::vector<int> prompts = Where(SpacePrompt);
  const std::vector<std::string> order = {"Ann", "Dan", "Bo",  "Eve", "Cy",  "Dan", "Ann",
                                          "Eve", "Bo",  "Dan", "Cy",  "Eve", "Ann"};
  ASSERT_EQ(prompts.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_TRUE(PlayerIs(At(prompts[i]), false, order[i]))
        << "prompt " << i << " wants " << order[i];
  }
  const std::vector<int> choices = Where(PlayOrPass);
  ASSERT_EQ(choices.size(), 12u);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    EXPECT_TRUE(PlayerIs(At(choices[i]), true, order[i])) << "choice " << i;
  }
  EXPECT_TRUE(Where(GameOver).empty());
  ASSERT_FALSE(Where(MainMenu).empty());
  EXPECT_GT(Where(MainMenu).back(), prompts.back());
}

TEST_F(TriviaGame, TeamPassesAlternateFreeAndCountedUntilTheGameEnds) {
  // Passing until the game is over; the keys left over then close the box and reach the main
  // menu, where "2" ends the program.
  ASSERT_EQ(Run(kPairs + Repeat(" 2", 200), 4), 1);
  const std::vector<int> over = Where(GameOver);
  ASSERT_EQ(over.size(), 1u);
  const std::vector<int> squares = Squares();
  // The model: the first, third, ... pass on a category in the whole game is free, the second,
  // fourth, ... uses up the turn; passes on the mystery box never count.
  int turn = 1, passes = 0, spins = 0;
  for (int square : squares) {
    ++spins;
    if (square != 5 && ++passes == 2) {
      passes = 0;
      if (++turn == 21) break;
    }
  }
  EXPECT_EQ(turn, 21);
  EXPECT_EQ(static_cast<int>(squares.size()), spins) << "no spin after the last counted turn";
  // Sides alternate on every turn, passes on the mystery box included.
  const std::vector<int> prompts = Where(SpacePrompt);
  ASSERT_EQ(prompts.size(), squares.size());
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    EXPECT_TRUE(PlayerIs(At(prompts[i]), false, i % 2 == 0 ? "Ann" : "Dan")) << i;
  }
  // Nobody scored: no picture 5 under the game-over box.
  const Screen& box = At(over.front());
  EXPECT_EQ(ScoreOf(box, 1), 0);
  EXPECT_EQ(ScoreOf(box, 2), 0);
  EXPECT_FALSE(ShowsImage(box, GamePicture(dir_ / "gamepics.img", 5), 126, 111));
  ASSERT_EQ(static_cast<int>(screens_.size()), over.front() + 2);
  EXPECT_TRUE(MainMenu(screens_.back()));
}

TEST_F(TriviaGame, TheSpinnerClicksSlowsDownAndStopsWhereItsStepsEnd) {
  ASSERT_EQ(Run(kSingle + Repeat(" 2", 6) + "<Esc>3", 8), 0);
  const std::vector<Spin> spins = Spins();
  ASSERT_EQ(spins.size(), 6u);
  const std::vector<int> choices = Where(PlayOrPass);
  ASSERT_EQ(choices.size(), 6u);
  int place = 1;
  for (std::size_t i = 0; i < spins.size(); ++i) {
    const Spin& spin = spins[i];
    EXPECT_GE(spin.steps, 70);
    EXPECT_LE(spin.steps, 129);
    EXPECT_TRUE(spin.clicks_ok) << "500 Hz and 400 Hz for 10 ms each, then silence";
    // The pause between two clicks: 0 for the fast start, then 5, 7, ... 91, then 93, 98, ... 213.
    std::vector<long> expected(static_cast<std::size_t>(spin.steps - 69), 0);
    for (long d = 5; d <= 91; d += 2) expected.push_back(d);
    for (long d = 93; d <= 208; d += 5) expected.push_back(d);
    EXPECT_EQ(spin.pauses, expected) << "spin " << i;
    // The marker stops s - 1 places on from where it stood (its first step lands on its own
    // place), orange, alone on the ring, and the label of its square is inverted.
    place = (place - 1 + spin.steps - 1) % kRing + 1;
    const Screen& s = At(choices[i]);
    EXPECT_EQ(MarkersIn(s, 2), std::vector<int>{place}) << "spin " << i;
    EXPECT_TRUE(MarkersIn(s, 3).empty());
    const int square = SquareOf(place);
    EXPECT_EQ(OnMystery(s), square == 5);
    static constexpr int kLabelX[5] = {0, 33, 193, 193, 33};
    static constexpr int kLabelY[5] = {0, 35, 35, 50, 50};
    static const char* kNames[5] = {"", "Alpha", "Beta", "Gamma", "Delta"};
    for (int k = 1; k <= 4; ++k) {
      // An inverted label shows its name in white on black.
      EXPECT_TRUE(TextAt(s, kLabelX[k], kLabelY[k], kNames[k], k == square ? 3 : 0))
          << "label " << k;
    }
    if (square != 5) {
      EXPECT_TRUE(CentredAt(s, 155, 78, kNames[square], 3));
    }
  }
}

TEST_F(TriviaGame, MysteryBoxOutcomesAndWhatTheyDo) {
  // Ann and Dan alternate, answering every question right at once (full bonus, 150 points), so
  // who plays after a box tells whether the turn was taken away, and the scores tell the rest.
  // Each seed with its keys reaches the outcome on its last mystery box (found by trying: a
  // change in how the game draws its random numbers needs new ones).
  struct Case {
    int seed;
    std::string keys;
    std::size_t box_turn;  // the turn (from 0) whose box is judged
    int outcome;
  } cases[] = {
      {12, " 14 1 11", 1, 1},        // Dan doubles, then his question scores 300
      {11, " 12 13 11 11 1", 4, 2},  // Ann loses the question value: 300 -> 150, Dan's turn
      {13, " 13 14 11 1", 3, 3},     // Dan loses the turn and keeps his 150
      {9, " 1 12 1 14 1 11", 4, 4},  // Ann adds 100, then her question scores 250
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("outcome " + std::to_string(c.outcome));
    // One more turn (a pass) so that a spin follows the box, then Esc and "3" to quit.
    ASSERT_EQ(Run(kPairs + c.keys + " 2<Esc>3", c.seed), 0);
    const std::vector<int> choices = Where(PlayOrPass);
    const std::size_t index = c.box_turn;
    ASSERT_LT(index, choices.size());
    const int box = choices[index];
    ASSERT_TRUE(OnMystery(At(box)));
    const std::vector<int> prompts = Where(SpacePrompt);
    int before = -1, after = -1;
    for (int p : prompts) {
      if (p < box) before = p;
      if (p > box && after < 0) after = p;
    }
    ASSERT_GE(before, 0);
    ASSERT_GE(after, 0);
    const std::string player = PlayerIs(At(box), true, "Ann") ? "Ann" : "Dan";
    const int side = player == "Ann" ? 1 : 2;
    const long score_before = ScoreOf(At(before), side);
    const long score_after = ScoreOf(At(after), side);
    const bool same_player = PlayerIs(At(after), false, player);
    switch (c.outcome) {
      case 1:
      case 4: {
        // The same player spins again; the next question is worth 300 (doubled) or 250.
        EXPECT_TRUE(same_player);
        EXPECT_EQ(score_after, score_before);
        const long final_score = ScoreOf(At(prompts.back()), side);  // the pass keeps it
        EXPECT_EQ(final_score - score_after, c.outcome == 1 ? 300 : 250);
        break;
      }
      case 2:
        EXPECT_FALSE(same_player);
        EXPECT_EQ(score_after, std::max(0L, score_before - 150));
        EXPECT_GT(score_before, 0);
        break;
      case 3:
        EXPECT_FALSE(same_player);
        EXPECT_EQ(score_after, score_before);
        EXPECT_GT(score_before, 0);
        break;
    }
    // The box stays for twice the speed value (2000 ms) and makes no sound: the spin after it
    // starts 4000 ms after the spin before it stopped (its last pause is 213 ms).
    const std::vector<Spin> spins = Spins();
    ASSERT_LT(index + 1, spins.size());
    EXPECT_EQ(spins[index + 1].start_ms - spins[index].end_ms, 213 + 4000);
  }
}

}  // namespace
