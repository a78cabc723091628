// Scripted runs of the game through player setup: single and team names, rosters, "Use same
// players?" and Esc at every prompt. Scripts end at the main menu with "3", after an Esc that
// ends the game at the space-bar prompt (or only beeps at the main menu).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// A side's name in its board field: black, centred on (71, 168) or (248, 168).
bool SideName(const Screen& s, int side, std::string_view name) {
  const int cx = side == 1 ? 71 : 248;
  return TextAt(s, cx - 4 * static_cast<int>(name.size()), 164, name, 0);
}

bool CategoryBox(const Screen& s) { return TextAt(s, 71, 72, "Select Four Categories", 3); }
bool NoCategoryBox(const Screen& s) { return !CategoryBox(s); }

class TriviaSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    FourCategoryProgramDisk(dir_.path(),
                            [](const std::string& tag) { return FiveQuestionCategory(tag); });
  }

  // Runs the game with the keys; the screens at every wait for a key land in screens_.
  int Run(const std::string& keys) {
    return RunTakingScreens("trivia", dir_.path(), keys, {}, screens_).exit_code;
  }

  // The index of the first screen from `from` on that passes the test, or -1.
  int Find(const std::function<bool(const Screen&)>& test, int from = 0) const {
    return FindScreen(screens_, test, from);
  }

  ScratchDir dir_;
  std::vector<Screen> screens_;
};

TEST_F(TriviaSetup, SingleNameIsCapitalisedAndShownOnTheBoard) {
  ASSERT_EQ(Run("11bob<Enter>1234<Esc>3"), 0);
  EXPECT_GE(Find([](const Screen& s) {
              return TextAt(s, 90, 72, "1  Single player", 3) &&
                     TextAt(s, 90, 84, "2  Team play", 3);
            }),
            0);
  EXPECT_GE(Find([](const Screen& s) {
              return TextAt(s, 55, 55, "Player's name:", 3) && TextAt(s, 120, 80, "Type name", 3) &&
                     TextAt(s, 97, 95, "and press ENTER.", 3);
            }),
            0);
  // The category box covers the name fields; once it is gone, the game's board carries the name.
  const int list = Find(CategoryBox);
  ASSERT_GE(list, 0);
  const int game = Find(NoCategoryBox, list);
  ASSERT_GE(game, 0);
  EXPECT_TRUE(SideName(screens_[static_cast<std::size_t>(game)], 1, "Bob"));
}

// Accented letters typed as a French keyboard gives them: stored and shown as the PC set's codes,
// the first one capitalised where the set has its capital; the euro sign, which it lacks, is left
// out.
TEST_F(TriviaSetup, AccentedNamesAreTakenInThePcSet) {
  ASSERT_EQ(Run("11\u00e9lo\u20acdie<Enter>1234<Esc>3"), 0);
  const int list = Find(CategoryBox);
  ASSERT_GE(list, 0);
  const int game = Find(NoCategoryBox, list);
  ASSERT_GE(game, 0);
  EXPECT_TRUE(SideName(screens_[static_cast<std::size_t>(game)], 1, "\x90lodie"));
}

TEST_F(TriviaSetup, TeamsWithRostersOfThreeAndTwo) {
  ASSERT_EQ(
      Run("12red<Enter>ann<Enter>bo<Enter>cy<Enter><Enter>blue<Enter>dan<Enter>eve<Enter><Enter>"
          "1234<Esc>3"),
      0);
  // Team 1's roster on the left while its third player is typed.
  EXPECT_GE(Find([](const Screen& s) {
              return TextAt(s, 52, 35, "Team: Red", 3) &&
                     TextAt(s, 52, 55, "       Player 3:", 3) && TextAt(s, 39, 85, "Ann", 3) &&
                     TextAt(s, 39, 96, "Bo", 3) && TextAt(s, 23, 129, "5", 3);
            }),
            0);
  // Team 2's roster on the right, with its instructions moved left.
  EXPECT_GE(Find([](const Screen& s) {
              return TextAt(s, 52, 35, "Team: Blue", 3) &&
                     TextAt(s, 52, 55, "       Player 3:", 3) && TextAt(s, 217, 85, "Dan", 3) &&
                     TextAt(s, 217, 96, "Eve", 3) && TextAt(s, 75, 80, "Type name", 3);
            }),
            0);
  const int list = Find(CategoryBox);
  ASSERT_GE(list, 0);
  const int game = Find(NoCategoryBox, list);
  ASSERT_GE(game, 0);
  EXPECT_TRUE(SideName(screens_[static_cast<std::size_t>(game)], 1, "Red"));
  EXPECT_TRUE(SideName(screens_[static_cast<std::size_t>(game)], 2, "Blue"));
}

TEST_F(TriviaSetup, EmptyFirstPlayerAndAFullRoster) {
  // Team 1 has no players; team 2's five names fill the roster, so the next key chooses a category.
  ASSERT_EQ(Run("12red<Enter><Enter>blue<Enter>a<Enter>b<Enter>c<Enter>d<Enter>e<Enter>1234<Esc>3"),
            0);
  EXPECT_GE(Find([](const Screen& s) {
              return TextAt(s, 52, 55, "Name for team 2:", 3) && SideName(s, 1, "Red");
            }),
            0);
  const int fifth = Find([](const Screen& s) {
    return TextAt(s, 52, 55, "       Player 5:", 3) && TextAt(s, 217, 85, "A", 3) &&
           TextAt(s, 201, 129, "5", 3) && TextAt(s, 217, 118, "D", 3);
  });
  ASSERT_GE(fifth, 0);
  EXPECT_EQ(Find([](const Screen& s) { return TextAt(s, 52, 55, "       Player 6:", 3); }), -1);
  const int list = Find(CategoryBox, fifth);
  ASSERT_EQ(list, fifth + 2);  // "e" and Enter
  const int game = Find(NoCategoryBox, list);
  ASSERT_GE(game, 0);
  EXPECT_TRUE(SideName(screens_[static_cast<std::size_t>(game)], 2, "Blue"));
}

TEST_F(TriviaSetup, EscAtEachPromptReturnsToTheMainMenu) {
  // Each script ends with "3": only the main menu ends the run with exit code 0 on it.
  const char* scripts[] = {
      "1<Esc>3",                                // single or team
      "11bo<Esc>3",                             // the single name
      "12<Esc>3",                               // a team name
      "12red<Enter>ann<Enter>b<Esc>3",          // a player of team 1
      "12red<Enter><Enter>blu<Esc>3",           // team 2's name
      "12red<Enter><Enter>blue<Enter>x<Esc>3",  // a player of team 2
      "11bob<Enter><Esc>3",                     // the category list
      "11bob<Enter>12<Esc>3",                   // the list with two chosen
      "11bob<Enter><Esc>1<Esc>3",               // use same players
  };
  for (const char* keys : scripts) EXPECT_EQ(Run(keys), 0) << keys;
  // Keys that are not offered only beep; the run still needs the offered one.
  EXPECT_EQ(Run("1x9<Esc>3"), 0);
  EXPECT_EQ(Run("11bob<Enter><Esc>1x<Esc>3"), 0);
  EXPECT_EQ(Run("1x"), 250);
}

TEST_F(TriviaSetup, UseSamePlayersYesKeepsTheNamesNoAsksAgain) {
  const auto same_players = [](const Screen& s) {
    return TextAt(s, 98, 56, "Use same players?", 3) && TextAt(s, 130, 76, "1  Yes", 3) &&
           TextAt(s, 130, 88, "2  No", 3);
  };
  // Yes: straight to the categories, with the name fields drawn again.
  ASSERT_EQ(Run("11bob<Enter><Esc>111234<Esc>3"), 0);
  int asked = Find(same_players);
  ASSERT_GE(asked, 0);
  EXPECT_FALSE(
      SideName(screens_[static_cast<std::size_t>(asked)], 1, "Bob"));  // the menu cleared it
  int list = Find(CategoryBox, asked);
  ASSERT_EQ(list, asked + 1);
  int game = Find(NoCategoryBox, list);
  ASSERT_GE(game, 0);
  EXPECT_TRUE(SideName(screens_[static_cast<std::size_t>(game)], 1, "Bob"));
  EXPECT_EQ(Find([](const Screen& s) { return TextAt(s, 55, 55, "Player's name:", 3); }, asked),
            -1);

  // No: the choice of single or team play comes again.
  ASSERT_EQ(Run("11bob<Enter><Esc>12<Esc>3"), 0);
  asked = Find(same_players);
  ASSERT_GE(asked, 0);
  EXPECT_GE(Find([](const Screen& s) { return TextAt(s, 90, 72, "1  Single player", 3); }, asked),
            0);

  // Esc at team 2's name: the teams are kept as far as they were typed and can be played.
  ASSERT_EQ(Run("12red<Enter>ann<Enter><Enter>bl<Esc>1"
                "11234<Esc>3"),
            0);
  asked = Find(same_players);
  ASSERT_GE(asked, 0);
  list = Find(CategoryBox, asked);
  ASSERT_EQ(list, asked + 1);
  game = Find(NoCategoryBox, list);
  ASSERT_GE(game, 0);
  EXPECT_TRUE(SideName(screens_[static_cast<std::size_t>(game)], 1, "Red"));
  // Team 2's field is filled but holds no name.
  for (int x = 211; x <= 286; ++x)
    EXPECT_EQ(PixelOf(screens_[static_cast<std::size_t>(game)], x, 168), 3) << x;
}

}  // namespace
