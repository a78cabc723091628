// The turn loop and the mystery box, run in-process on the headless backend: the game state is
// filled here as player setup and category selection would leave it. The prompts are read back
// from the screen pictures taken at every key wait, the spins from the clicks in the sound log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/game_state.h"
#include "game/mystery.h"
#include "game/scoring.h"
#include "game/spinner.h"
#include "game/turns.h"
#include "platform/backend.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/pause_camera.h"
#include "tests/support/run_program.h"
#include "toolkit/display.h"
#include "toolkit/graphics.h"
#include "toolkit/random.h"

namespace {
namespace fs = std::filesystem;
using Picture = std::vector<std::uint8_t>;
using testing_support::PauseCamera;

int At(const Picture& pic, int x, int y) { return pic[static_cast<std::size_t>(y * 320 + x)]; }

// Whether the picture shows the text (8x8 font) at (x, y) in the colour: every glyph pixel in
// that colour and no other pixel of the text's cells. Renders on the live screen, so call it only
// once the run is over.
bool ShowsText(const Picture& pic, int x, int y, const std::string& text, int colour,
               bool centred = false) {
  gfx::SetFillColour(0);
  gfx::FillBar(0, 0, 319, 199);
  gfx::SetDrawColour(3);
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
  const int width = 8 * static_cast<int>(text.size());
  const int left = centred ? x - width / 2 : x;
  gfx::DrawText(left, y, text);
  const auto& screen = platform::Screen();
  for (int yy = y; yy < y + 8; ++yy)
    for (int xx = left; xx < left + width; ++xx) {
      const bool glyph = screen[static_cast<std::size_t>(yy * 320 + xx)] == 3;
      if (glyph != (At(pic, xx, yy) == colour)) return false;
    }
  return true;
}

// The characters of a field of n cells drawn in the colour: digits, blanks, '?' for anything else.
std::string ReadDigits(const Picture& pic, int x, int y, int cells, int colour) {
  std::string out;
  for (int i = 0; i < cells; ++i) {
    char found = '?';
    for (char c : std::string(" 0123456789")) {
      if (ShowsText(pic, x + 8 * i, y, std::string(1, c), colour)) {
        found = c;
        break;
      }
    }
    out += found;
  }
  return out;
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A small solid image in the saved-image layout: w x h pixels of one colour.
std::vector<std::uint8_t> SolidImage(int w, int h, int colour) {
  std::vector<std::uint8_t> image = {static_cast<std::uint8_t>(w), 0, static_cast<std::uint8_t>(h),
                                     0};
  const int row_bytes = (w + 3) / 4;
  const auto byte = static_cast<std::uint8_t>(colour * 0x55);
  image.insert(image.end(), static_cast<std::size_t>(row_bytes * h), byte);
  return image;
}

struct Prompt {
  std::string name;  // "?" when none of the candidates
  int turn = 0;
  std::string value;
  int side_picture = 0;  // colour of the character picture spot: 1 side 1, 2 side 2
};

class TurnsTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "screens");
    game::GameState& s = game::State();
    s = game::GameState{};
    s.play_mode = game::kSinglePlayer;
    s.sides[1].side_name = "Solo";
    for (int k = 1; k <= 4; ++k) {
      s.board_category_names[k] = "Topic " + std::to_string(k);
      content::CategoryRecord& c = s.board_categories[k];
      c.count_text = " 3";
      for (int q = 0; q < 3; ++q) {
        c.questions[static_cast<std::size_t>(q)].question = "Question " + std::to_string(q + 1);
        c.questions[static_cast<std::size_t>(q)].answers = {"Right", "Wrong a", "Wrong b",
                                                            "Wrong c"};
      }
    }
    // Side 1's character is sky blue, side 2's orange, the game-over picture sky blue.
    s.pictures.images = {SolidImage(8, 8, 1), SolidImage(8, 8, 2), {}, {}, {}, SolidImage(8, 8, 1)};
    s.screen_state = game::kPlayGame;
  }
  void TearDown() override {
    HeadlessFixture::TearDown();
    unsetenv("TRIVIA_SCREENS");
    unsetenv("TRIVIA_SEED");
  }
  void Teams(std::vector<std::string> side1, std::vector<std::string> side2) {
    game::GameState& s = game::State();
    s.play_mode = game::kTeamPlay;
    s.sides[1].side_name = "Reds";
    s.sides[2].side_name = "Blues";
    s.sides[1].player_count = static_cast<std::uint8_t>(side1.size());
    s.sides[2].player_count = static_cast<std::uint8_t>(side2.size());
    for (std::size_t i = 0; i < side1.size(); ++i) s.sides[1].player_names[i + 1] = side1[i];
    for (std::size_t i = 0; i < side2.size(); ++i) s.sides[2].player_names[i + 1] = side2[i];
  }
  // Runs the game with the keys; returns the exit code of the run (250: the keys ran out), or
  // -1 when the game ended by itself.
  int Run(const std::string& keys, std::uint32_t seed = 7) {
    setenv("TRIVIA_SCREENS", (dir_ / "screens").c_str(), 1);
    setenv("TRIVIA_SEED", std::to_string(seed).c_str(), 1);
    backend_ = testing_support::MakeScriptedBackend(dir_.path(), keys, /*sound_log=*/true);
    EXPECT_TRUE(backend_);
    camera_ = std::make_unique<PauseCamera>(*backend_);
    camera_->shoot_at = 5;  // the spinner's first slowed step pauses 5 ms
    platform::SetActiveBackend(camera_.get());
    game::State().speed_value = toolkit::StartDisplay(toolkit::DisplayUser::Game);
    toolkit::SeedRandom(seed);
    start_ms_ = platform::ActiveBackend().Ticks();
    const int code = testing_support::ExitCodeOf([] { game::RunGame(); });
    end_ms_ = platform::ActiveBackend().Ticks();
    backend_->Finish(code);
    return code;
  }
  std::vector<Picture> Screens() {
    std::vector<Picture> out;
    for (int i = 1;; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%04d.png", i);
      if (!fs::exists(dir_ / "screens" / name)) break;
      out.push_back(testing_support::ReadScreenPicture(dir_ / "screens" / name));
    }
    return out;
  }
  // The spins in the sound log: steps of each, from its clicks (a spin's last step pauses 213 ms,
  // no step inside a spin pauses that long).
  std::vector<int> Spins() {
    const auto log = testing_support::ToneChanges(testing_support::ReadFile(dir_ / "sound.log"));
    std::vector<int> spins;
    long last_click_end = -1000;
    for (std::size_t i = 0; i + 2 < log.size(); ++i) {
      if (log[i].second != 500 || log[i + 1].second != 400 || log[i + 2].second != 0) continue;
      if (log[i].first - last_click_end >= 213 || spins.empty()) spins.push_back(0);
      ++spins.back();
      last_click_end = log[i + 2].first;
      i += 2;
    }
    return spins;
  }
  int Beeps() {
    const std::string log = testing_support::ReadFile(dir_ / "sound.log");
    int n = 0;
    for (std::size_t at = log.find(" 200\n"); at != std::string::npos;
         at = log.find(" 200\n", at + 1))
      ++n;
    return n;
  }
  // The squares the spins stopped on, from the spinner position before the run.
  static std::vector<int> Squares(const std::vector<int>& spins, int position) {
    std::vector<int> squares;
    for (int s : spins) {
      position = (position - 1 + s - 1) % game::kRingPlaces + 1;
      squares.push_back(game::SquareOfPlace(position));
    }
    return squares;
  }
  static bool IsSpacePrompt(const Picture& p) {
    return ShowsText(p, 50, 100, "Press SPACEBAR for question.", 3);
  }
  static bool IsPlayOrPass(const Picture& p) { return ShowsText(p, 145, 98, "1  Play", 3, true); }
  static bool IsGameOver(const Picture& p) { return ShowsText(p, 128, 79, "Game Over", 3); }
  // The space-bar prompts of the run, read back: the name and the side's character from the
  // prompt; the turn and question value from the board while the spin that follows runs.
  std::vector<Prompt> SpacePrompts(const std::vector<std::string>& names) {
    std::vector<Prompt> prompts;
    for (const Picture& p : Screens()) {
      if (!IsSpacePrompt(p)) continue;
      Prompt prompt;
      prompt.name = "?";
      for (const std::string& n : names) {
        if (ShowsText(p, 88, 79, "Player: " + n, 3)) prompt.name = n;
      }
      prompt.side_picture = At(p, 133, 121);
      prompts.push_back(prompt);
    }
    for (std::size_t i = 0; i < prompts.size() && i < camera_->shots.size(); ++i) {
      const Picture& shot = camera_->shots[i];
      const std::string turn = Trim(ReadDigits(shot, 80, 88, 2, 0));
      prompts[i].turn = turn.empty() || turn.find('?') != std::string::npos ? 0 : std::stoi(turn);
      prompts[i].value = Trim(ReadDigits(shot, 160, 93, 5, 0));
    }
    return prompts;
  }
  static std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }

  std::unique_ptr<PauseCamera> camera_;
  std::uint64_t start_ms_ = 0, end_ms_ = 0;
};

TEST_F(TurnsTest, TeamPlayersTakeTurnsInEntryOrderAndSidesAlternate) {
  Teams({"Ann", "Bob", "Cy"}, {"Dee", "Eve"});
  // Passing every time: no mystery box outcome keeps a player on.
  EXPECT_EQ(Run(Repeat(" 2", 12)), 250);
  const auto prompts = SpacePrompts({"Ann", "Bob", "Cy", "Dee", "Eve"});
  const std::vector<std::string> order = {"Ann", "Dee", "Bob", "Eve", "Cy",  "Dee", "Ann",
                                          "Eve", "Bob", "Dee", "Cy",  "Eve", "Ann"};
  ASSERT_EQ(prompts.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(prompts[i].name, order[i]) << "prompt " << i;
    // Side 1's character (picture 0, sky blue), side 2's (picture 1, orange).
    EXPECT_EQ(prompts[i].side_picture, i % 2 == 0 ? 1 : 2) << "prompt " << i;
  }
  // The play-or-pass prompt names the same player.
  int checked = 0;
  for (const Picture& p : Screens()) {
    if (!IsPlayOrPass(p)) continue;
    EXPECT_TRUE(ShowsText(p, 88, 148, "Player: " + order[static_cast<std::size_t>(checked)], 3))
        << checked;
    EXPECT_TRUE(ShowsText(p, 74, 170, "Press number to choose.", 3));
    ++checked;
  }
  EXPECT_EQ(checked, 12);
}

TEST_F(TurnsTest, ASideWithoutPlayersAlwaysPlaysWithPlayerOne) {
  Teams({"Ann", "Bob"}, {});
  game::State().sides[2].player_names[1] = "Old";  // left over from an earlier roster
  EXPECT_EQ(Run(Repeat(" 2", 6)), 250);
  const auto prompts = SpacePrompts({"Ann", "Bob", "Old"});
  const std::vector<std::string> order = {"Ann", "Old", "Bob", "Old", "Ann", "Old", "Bob"};
  ASSERT_EQ(prompts.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(prompts[i].name, order[i]) << i;
  EXPECT_EQ(game::State().current_player[2], 1);
}

TEST_F(TurnsTest, InTeamPlayEverySecondPassOnACategoryUsesUpATurn) {
  Teams({"Ann"}, {"Dee"});
  // Passing until the game is over; the key after the last pass closes the game-over box.
  EXPECT_EQ(Run(Repeat(" 2", 150)), -1);
  const std::vector<int> squares = Squares(Spins(), 1);
  const auto prompts = SpacePrompts({"Ann", "Dee"});
  ASSERT_EQ(prompts.size(), squares.size());
  // The model: passes on categories alternate free and counted; passes on the mystery box never
  // count but still hand over to the other side.
  int turn = 1, passes = 0, category_passes = 0;
  for (std::size_t i = 0; i < squares.size(); ++i) {
    EXPECT_EQ(prompts[i].turn, turn) << "prompt " << i;
    EXPECT_EQ(prompts[i].name, i % 2 == 0 ? "Ann" : "Dee") << "prompt " << i;
    EXPECT_EQ(prompts[i].value, "150");
    if (squares[i] != game::kMysterySquare) {
      ++category_passes;
      if (++passes == 2) {
        passes = 0;
        ++turn;
      }
    }
  }
  EXPECT_EQ(turn, 21);
  EXPECT_EQ(category_passes, 40);
  // The game-over box came after the last spin, and the board went back to turn 1.
  ASSERT_FALSE(Screens().empty());
  EXPECT_TRUE(IsGameOver(Screens().back()));
  EXPECT_EQ(game::State().turn_number, 1);
  EXPECT_EQ(game::State().screen_state, game::kMainMenu);
}

TEST_F(TurnsTest, SinglePlayerPassOnACategoryCountsAndOnTheMysteryBoxSpinsAgain) {
  EXPECT_EQ(Run(Repeat(" 2", 60)), -1);
  const std::vector<int> squares = Squares(Spins(), 1);
  const auto prompts = SpacePrompts({"Solo"});
  ASSERT_EQ(prompts.size(), squares.size());
  int turn = 1;
  for (std::size_t i = 0; i < squares.size(); ++i) {
    EXPECT_EQ(prompts[i].turn, turn) << "prompt " << i;
    EXPECT_EQ(prompts[i].name, "Solo");
    EXPECT_EQ(prompts[i].side_picture, 1);
    if (squares[i] != game::kMysterySquare) ++turn;
  }
  EXPECT_EQ(turn, 21);
  EXPECT_GT(std::count(squares.begin(), squares.end(), game::kMysterySquare), 0)
      << "pick a seed whose spins reach the mystery box";
  // Nobody scored: the game-over box has no picture 5 under it.
  const Picture over = Screens().back();
  ASSERT_TRUE(IsGameOver(over));
  EXPECT_TRUE(ShowsText(over, 60, 100, "Press any key to continue.", 3));
  EXPECT_NE(At(over, 127, 112), 1);
}

TEST_F(TurnsTest, GameOverShowsPicture5WhenEitherSideScoredAndThenResetsTheBoard) {
  game::State().scores[2] = 40;  // any score that is not 0
  EXPECT_EQ(Run(Repeat(" 2", 60)), -1);
  EXPECT_EQ(gfx::FillColour(), 0);
  const platform::ScreenPixels& now = platform::Screen();
  const Picture after(now.begin(), now.end());
  const Picture over = Screens().back();
  ASSERT_TRUE(IsGameOver(over));
  EXPECT_EQ(At(over, 127, 112), 1);  // picture 5 at (126, 111)
  // After the box: the picture area is white again with side 1's character, turn 1, value 150.
  EXPECT_EQ(At(after, 127, 130), 3);
  EXPECT_EQ(At(after, 195, 183), 3);
  EXPECT_EQ(At(after, 133, 121), 1);
  EXPECT_EQ(ReadDigits(after, 80, 88, 2, 0), " 1");
  EXPECT_EQ(Trim(ReadDigits(after, 160, 93, 5, 0)), "150");
  EXPECT_EQ(game::State().screen_state, game::kMainMenu);
}

TEST_F(TurnsTest, EscAtTheSpaceBarPromptEndsTheGameAtOnce) {
  // Esc and other keys are ignored at the play-or-pass prompt; other keys at the space-bar
  // prompt too, and none of them beeps. An extended key whose scan code is 32 is no space bar.
  EXPECT_EQ(Run("x<ext 32> <Esc>x3<Enter>2<Esc>"), -1);
  EXPECT_EQ(Spins().size(), 1u);
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(game::State().screen_state, game::kMainMenu);
  // No game-over box: the game ended on the second space-bar prompt, and the pass counted.
  const auto screens = Screens();
  EXPECT_FALSE(IsGameOver(screens.back()));
  EXPECT_TRUE(IsSpacePrompt(screens.back()));
  EXPECT_EQ(game::State().turn_number,
            game::SquareOfPlace(game::State().spinner_position) == 5 ? 1 : 2);
}

TEST_F(TurnsTest, ACategoryWithoutQuestionsIsNeverAsked) {
  for (int k = 1; k <= 4; ++k) game::State().board_categories[k].count_text = "0";
  EXPECT_EQ(Run(Repeat(" 1", 80)), -1);
  const std::vector<int> squares = Squares(Spins(), 1);
  // Each play on an empty category beeps, asks nothing and uses up the turn.
  const long categories = static_cast<long>(squares.size()) -
                          std::count(squares.begin(), squares.end(), game::kMysterySquare);
  EXPECT_EQ(Beeps(), categories);
  EXPECT_GE(categories, 1);
  EXPECT_TRUE(IsGameOver(Screens().back()));
}

TEST_F(TurnsTest, SpinsStartWhereTheLastOneStopped) {
  game::State().spinner_position = 40;
  EXPECT_EQ(Run(Repeat(" 2", 5)), 250);
  const std::vector<int> spins = Spins();
  ASSERT_EQ(spins.size(), 5u);
  int position = 40;
  for (int s : spins) {
    EXPECT_GE(s, 70);
    EXPECT_LE(s, 129);
    position = (position - 1 + s - 1) % 74 + 1;
  }
  EXPECT_EQ(game::State().spinner_position, position);
}

// ----- The mystery box -----

class MysteryTest : public TurnsTest {
 protected:
  void SetUp() override {
    TurnsTest::SetUp();
    backend_ = testing_support::MakeScriptedBackend(dir_.path(), "");
    camera_ = std::make_unique<PauseCamera>(*backend_);
    platform::SetActiveBackend(camera_.get());
    game::State().speed_value = toolkit::StartDisplay(toolkit::DisplayUser::Game);
  }
  void SetValues(std::int32_t point_value, std::int16_t doublings) {
    game::State().point_value = point_value;
    game::State().bonus_points = 50;
    game::State().doubling_count = doublings;
  }
};

TEST_F(MysteryTest, OutcomesRaiseOrSpendTheQuestionValue) {
  game::GameState& s = game::State();
  auto apply = [](std::initializer_list<int> outcomes) {
    for (int o : outcomes) game::ApplyMysteryOutcome(o);
  };
  struct Case {
    const char* name;
    std::initializer_list<int> outcomes;
    std::int32_t point_value;
    int doublings;
    std::int64_t question_value;
  } cases[] = {
      {"double twice", {1, 1}, 400, 2, 600},
      {"double, then add 100", {1, 4}, 300, 1, 400},
      {"add 100, then double", {4, 1}, 400, 1, 500},
      {"lose turn after raising", {1, 4, 3}, 100, 0, 150},
  };
  for (const Case& c : cases) {
    SetValues(100, 0);
    apply(c.outcomes);
    EXPECT_EQ(s.point_value, c.point_value) << c.name;
    EXPECT_EQ(s.doubling_count, c.doublings) << c.name;
    EXPECT_EQ(game::QuestionValue(), c.question_value) << c.name;
    EXPECT_EQ(s.bonus_points, 50) << c.name;
  }
}

TEST_F(MysteryTest, LosingThePointValueCostsTheQuestionValueButNeverBelowZero) {
  game::GameState& s = game::State();
  struct Case {
    int side;
    std::int32_t score;
    bool doubled_first;
    std::int32_t left;
  } cases[] = {{1, 100, false, 0}, {1, 150, false, 0}, {2, 1000, false, 850}, {1, 1000, true, 700}};
  for (const Case& c : cases) {
    SetValues(100, 0);
    s.current_side = static_cast<std::uint8_t>(c.side);
    s.scores = {0, 0, 0};
    s.scores[static_cast<std::size_t>(c.side)] = c.score;
    s.square = game::kMysterySquare;
    if (c.doubled_first) game::ApplyMysteryOutcome(game::kDoublePointValue);
    game::ApplyMysteryOutcome(game::kLosePointValueAndTurn);
    EXPECT_EQ(s.scores[static_cast<std::size_t>(c.side)], c.left) << c.score;
    EXPECT_EQ(s.scores[static_cast<std::size_t>(3 - c.side)], 0);
    EXPECT_EQ(s.square, 0);  // the turn is used up
    EXPECT_EQ(game::QuestionValue(), 150);
    EXPECT_EQ(s.doubling_count, 0);
  }
}

TEST_F(MysteryTest, RaisedValuesStopAtWhatTheFieldsCanShow) {
  game::GameState& s = game::State();
  SetValues(100, 0);
  for (int i = 0; i < 30; ++i) game::ApplyMysteryOutcome(game::kDoublePointValue);
  // 150, 300, ... 76800: the tenth doubling would pass five digits.
  EXPECT_EQ(s.doubling_count, 9);
  EXPECT_EQ(game::QuestionValue(), 76800);
  for (int i = 0; i < 300; ++i) game::ApplyMysteryOutcome(game::kAddHundredPoints);
  EXPECT_EQ(game::QuestionValue(), game::kQuestionValueCap);
  game::ApplyMysteryOutcome(game::kDoublePointValue);
  EXPECT_EQ(game::QuestionValue(), game::kQuestionValueCap);
  // A value far out of range in the state never wraps the sum.
  SetValues(2'000'000'000, 60);
  EXPECT_GT(game::QuestionValue(), 2'000'000'000);
}

TEST_F(MysteryTest, TheBoxShowsItsOutcomeForTwiceTheSpeedValue) {
  const char* texts[5] = {"", "   Double point value", "Lose point value and turn",
                          "       Lose turn", "    Add 100 points"};
  const int text_x[5] = {0, 70, 60, 70, 70};
  game::GameState& s = game::State();
  gfx::SetFillColour(2);
  gfx::FillBar(0, 0, 319, 199);
  const platform::ScreenPixels board = platform::Screen();
  bool seen[5] = {};
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SetValues(100, 0);
    s.square = game::kMysterySquare;
    s.scores = {0, 500, 500};
    s.current_side = 1;
    toolkit::SeedRandom(seed);
    camera_->pauses.clear();
    camera_->shots.clear();
    game::RunMysteryBox();
    const int o = s.mystery_outcome;
    ASSERT_GE(o, 1);
    ASSERT_LE(o, 4);
    seen[o] = true;
    // The box is gone again; only the side's score field may have changed.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const game::BoardField& f = game::kScoreFields[1];
        if (x >= f.x1 && x <= f.x2 && y >= f.y1 && y <= f.y2) continue;
        const auto i = static_cast<std::size_t>(y * 320 + x);
        ASSERT_EQ(platform::Screen()[i], board[i]) << x << "," << y << " seed " << seed;
      }
    // Two pauses of the speed value, the box with its texts on screen during both.
    ASSERT_EQ(camera_->pauses, (std::vector<int>{s.speed_value, s.speed_value}));
    for (const Picture& shot : camera_->shots) {
      EXPECT_TRUE(ShowsText(shot, 115, 80, "Mystery box", 3)) << seed;
      EXPECT_TRUE(ShowsText(shot, text_x[o], 110, texts[o], 3)) << seed;
      EXPECT_EQ(At(shot, 39, 70), 1);  // the box outline
      EXPECT_EQ(At(shot, 280, 125), 1);
      EXPECT_EQ(At(shot, 45, 120), 0);  // its fill
    }
    gfx::SetFillColour(2);
    gfx::FillBar(0, 0, 319, 199);
  }
  for (int o = 1; o <= 4; ++o) EXPECT_TRUE(seen[o]) << "no seed gave outcome " << o;
  EXPECT_EQ(s.speed_value, 2000);
}

}  // namespace
