// The player setup screens run in-process on the headless backend: choices, names, counts and the
// board's name fields.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/board.h"
#include "game/game_state.h"
#include "game/player_setup.h"
#include "platform/backend.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"
#include "toolkit/display.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace {
using testing_support::AreaIs;
using testing_support::Pixel;
using testing_support::ScratchDir;
using testing_support::TextAt;
using testing_support::WatchingBackend;

// A side's name as Show side name draws it: black, centred on the field's middle.
bool SideNameShown(int side, std::string_view name) {
  const int cx = side == 1 ? 71 : 248;
  const int w = 8 * static_cast<int>(name.size());
  return TextAt(cx - w / 2, 168 - 4, name, 0);
}

class PlayerSetup : public ::testing::Test {
 protected:
  // Starts the headless screen with the keys and a fresh game state.
  void Start(const std::string& keys, std::function<void()> hook = {}) {
    backend_ = std::make_unique<WatchingBackend>(
        testing_support::MakeScriptedBackend(dir_.path(), keys), std::move(hook));
    platform::SetActiveBackend(backend_.get());
    toolkit::StartDisplay(toolkit::DisplayUser::Game);
    game::State() = game::GameState{};
  }
  void TearDown() override { platform::SetActiveBackend(nullptr); }

  // Runs one handler; the exit code when the script ran out (250), else -1.
  static int Run(void (*handler)()) { return testing_support::ExitCodeOf(handler); }

  game::GameState& state() { return game::State(); }
  ScratchDir dir_;
  std::unique_ptr<WatchingBackend> backend_;
};

TEST_F(PlayerSetup, ChoosePlayersTakesOneTwoOrEscAndBeepsAtTheRest) {
  struct Case {
    const char* keys;
    int mode;
    int next;
    int beeps;
  } cases[] = {
      {"1", game::kSinglePlayer, game::kEnterNames, 0},
      {"x3<Enter>2", game::kTeamPlay, game::kEnterNames, 3},
      {"<Esc>", game::kPlayersNotChosen, game::kMainMenu, 0},
  };
  for (const auto& c : cases) {
    Start(c.keys);
    state().play_mode = game::kTeamPlay;  // Esc sets it back to "not chosen"
    EXPECT_EQ(Run(game::ChoosePlayers), -1) << c.keys;
    EXPECT_EQ(state().play_mode, c.mode) << c.keys;
    EXPECT_EQ(state().screen_state, c.next) << c.keys;
    EXPECT_EQ(backend_->tones, c.beeps) << c.keys;
    EXPECT_FALSE(toolkit::BoxOpen());
  }
}

TEST_F(PlayerSetup, ChoosePlayersShowsItsBoxAndPutsTheBoardBack) {
  bool seen = false;
  Start("1", [&] {
    seen = TextAt(90, 72, "1  Single player", 3) && TextAt(90, 84, "2  Team play", 3) &&
           TextAt(70, 110, "Press number to choose.", 3) && Pixel(59, 50) == 1;
  });
  EXPECT_EQ(Run(game::ChoosePlayers), -1);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(AreaIs(59, 50, 260, 120, 0));  // the blank screen it covered
}

TEST_F(PlayerSetup, SamePlayersKeepsRenewsOrLeaves) {
  struct Case {
    const char* keys;
    int mode_before;
    int mode_after;
    int next;
  } cases[] = {
      {"1", game::kSinglePlayer, game::kSinglePlayer, game::kSelectCategories},
      {"1", game::kTeamPlay, game::kTeamPlay, game::kSelectCategories},
      {"x2", game::kTeamPlay, game::kPlayersNotChosen, game::kChoosePlayers},
      {"<Esc>", game::kSinglePlayer, game::kSinglePlayer, game::kMainMenu},
  };
  for (const auto& c : cases) {
    bool question_shown = false;
    Start(c.keys, [&] {
      question_shown = TextAt(98, 56, "Use same players?", 3) && TextAt(130, 76, "1  Yes", 3) &&
                       TextAt(130, 88, "2  No", 3);
    });
    state().play_mode = static_cast<std::uint8_t>(c.mode_before);
    state().screen_state = game::kChoosePlayers;
    state().sides[1].side_name = "Red";
    state().sides[2].side_name = "Blue";
    EXPECT_EQ(Run(game::SamePlayers), -1);
    EXPECT_TRUE(question_shown);
    EXPECT_EQ(state().play_mode, c.mode_after) << c.keys;
    EXPECT_EQ(state().screen_state, c.next) << c.keys;
    // "Yes" redraws the name fields the main menu cleared: side 2 in team play only.
    const bool yes = c.next == game::kSelectCategories;
    EXPECT_EQ(SideNameShown(1, "Red"), yes) << c.keys;
    EXPECT_EQ(SideNameShown(2, "Blue"), yes && c.mode_before == game::kTeamPlay) << c.keys;
  }
}

TEST_F(PlayerSetup, SingleNameIsCapitalisedAndShownOnTheBoard) {
  bool prompt_shown = false;
  Start("bob<Enter>", [&] {
    prompt_shown =
        prompt_shown || (TextAt(55, 55, "Player's name:", 3) && TextAt(120, 80, "Type name", 3) &&
                         TextAt(97, 95, "and press ENTER.", 3));
  });
  state().play_mode = game::kSinglePlayer;
  state().sides[2].side_name = "Old";
  state().sides[1].player_count = 4;
  EXPECT_EQ(Run(game::EnterNames), -1);
  EXPECT_TRUE(prompt_shown);
  EXPECT_EQ(state().screen_state, game::kSelectCategories);
  EXPECT_EQ(state().sides[1].side_name, "Bob");
  EXPECT_EQ(state().sides[1].player_count, 0);
  EXPECT_EQ(state().sides[2].side_name, "");  // both sides are cleared first
  EXPECT_TRUE(SideNameShown(1, "Bob"));
  EXPECT_FALSE(toolkit::BoxOpen());
}

TEST_F(PlayerSetup, SingleNameMayBeEmptyAndEscLeavesForTheMenu) {
  Start("<Enter>");
  state().play_mode = game::kSinglePlayer;
  EXPECT_EQ(Run(game::EnterNames), -1);
  EXPECT_EQ(state().screen_state, game::kSelectCategories);
  EXPECT_EQ(state().sides[1].side_name, "");
  EXPECT_TRUE(AreaIs(32, 164, 110, 174, 3));  // the field filled, nothing written

  Start("al<Esc>");
  state().play_mode = game::kSinglePlayer;
  EXPECT_EQ(Run(game::EnterNames), -1);
  EXPECT_EQ(state().screen_state, game::kMainMenu);
  EXPECT_EQ(state().play_mode, game::kSinglePlayer);
  EXPECT_EQ(state().sides[1].side_name, "");
  EXPECT_TRUE(AreaIs(32, 164, 110, 174, 0));  // never shown
}

TEST_F(PlayerSetup, TeamRostersCountTheNamedPlayers) {
  using Names = std::array<std::string, 6>;  // index 0 unused, as in the side record
  struct Case {
    const char* keys;
    int count1;
    int count2;
    Names names1;
    Names names2;
  } cases[] = {
      {"red<Enter>ann<Enter>bo<Enter>cy<Enter><Enter>blue<Enter>dan<Enter>eve<Enter><Enter>",
       3,
       2,
       {"", "Ann", "Bo", "Cy", "", ""},
       {"", "Dan", "Eve", "", "", ""}},
      // An empty first player leaves a side without players.
      {"red<Enter><Enter>blue<Enter><Enter>", 0, 0, {}, {}},
      {"red<Enter>ann<Enter><Enter>blue<Enter><Enter>", 1, 0, {"", "Ann", "", "", "", ""}, {}},
      // Five names fill the roster; the sixth is never asked for, so the next keys name team 2.
      {"red<Enter>a<Enter>b<Enter>c<Enter>d<Enter>e<Enter>blue<Enter>f<Enter><Enter>",
       5,
       1,
       {"", "A", "B", "C", "D", "E"},
       {"", "F", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    Start(c.keys);
    state().play_mode = game::kTeamPlay;
    EXPECT_EQ(Run(game::EnterNames), -1) << c.keys;
    EXPECT_EQ(state().screen_state, game::kSelectCategories) << c.keys;
    EXPECT_EQ(state().sides[1].side_name, "Red");
    EXPECT_EQ(state().sides[2].side_name, "Blue");
    EXPECT_EQ(state().sides[1].player_count, c.count1) << c.keys;
    EXPECT_EQ(state().sides[2].player_count, c.count2) << c.keys;
    EXPECT_EQ(state().sides[1].player_names, c.names1) << c.keys;
    EXPECT_EQ(state().sides[2].player_names, c.names2) << c.keys;
    EXPECT_TRUE(SideNameShown(1, "Red"));
    EXPECT_TRUE(SideNameShown(2, "Blue"));
    EXPECT_FALSE(toolkit::BoxOpen());
  }
}

TEST_F(PlayerSetup, RosterShowsTheNamesAndGoesAwayAfterTheTeam) {
  // Looks at the screen when the third player of team 1 is asked for, and when team 2's name is.
  bool roster_seen = false, roster_gone = false, team2_prompt = false;
  Start("red<Enter>ann<Enter>bo<Enter><Enter>blue<Enter><Enter>", [&] {
    if (TextAt(52, 55, "       Player 3:", 3) && TextAt(52, 35, "Team: Red", 3)) {
      roster_seen = Pixel(20, 80) == 1 && Pixel(120, 140) == 1 && TextAt(23, 85, "1", 3) &&
                    TextAt(23, 129, "5", 3) && TextAt(39, 85, "Ann", 3) &&
                    TextAt(39, 96, "Bo", 3) && TextAt(150, 80, "Type name", 3) &&
                    TextAt(127, 95, "and press ENTER.", 3);
    }
    if (TextAt(52, 55, "Name for team 2:", 3)) {
      team2_prompt = true;
      // The roster's pixels are back (blank screen outside the names box) and the title is redrawn.
      roster_gone = AreaIs(20, 80, 48, 140, 0) &&
                    TextAt(51, 32, "ENTER YOUR TEAM AND PLAYERS", 3) && Pixel(50, 40) == 1 &&
                    Pixel(269, 40) == 1;
    }
    if (TextAt(52, 55, "       Player 1:", 3) && TextAt(52, 35, "Team: Blue", 3)) {
      // Team 2's roster is on the right and the instructions move left.
      EXPECT_EQ(Pixel(298, 140), 1);
      EXPECT_TRUE(TextAt(75, 80, "Type name", 3));
      EXPECT_TRUE(TextAt(52, 95, "and press ENTER.", 3));
    }
  });
  state().play_mode = game::kTeamPlay;
  EXPECT_EQ(Run(game::EnterNames), -1);
  EXPECT_TRUE(roster_seen);
  EXPECT_TRUE(team2_prompt);
  EXPECT_TRUE(roster_gone);
  // Everything the names box and the rosters covered is back.
  EXPECT_TRUE(AreaIs(0, 0, 319, 150, 0));
}

TEST_F(PlayerSetup, EscDuringTeamEntryKeepsWhatWasEntered) {
  // Esc at team 2's third player: team 1 complete, team 2 named with the two players typed.
  Start("red<Enter>ann<Enter><Enter>blue<Enter>dan<Enter>eve<Enter>fr<Esc>");
  state().play_mode = game::kTeamPlay;
  EXPECT_EQ(Run(game::EnterNames), -1);
  EXPECT_EQ(state().screen_state, game::kMainMenu);
  EXPECT_EQ(state().play_mode, game::kTeamPlay);
  EXPECT_EQ(state().sides[1].player_count, 1);
  EXPECT_EQ(state().sides[2].side_name, "Blue");
  // The player being typed when Esc came is not counted: no nameless third player gets turns.
  EXPECT_EQ(state().sides[2].player_count, 2);
  EXPECT_EQ(state().sides[2].player_names[3], "");
  EXPECT_FALSE(toolkit::BoxOpen());
  EXPECT_TRUE(AreaIs(0, 0, 319, 150, 0));  // the roster went with the box

  struct Case {
    const char* keys;
    const char* name1;
  } esc_cases[] = {{"<Esc>", ""}, {"re<Esc>", ""}, {"red<Enter>a<Esc>", "Red"}};
  for (const auto& c : esc_cases) {
    Start(c.keys);
    state().play_mode = game::kTeamPlay;
    EXPECT_EQ(Run(game::EnterNames), -1) << c.keys;
    EXPECT_EQ(state().screen_state, game::kMainMenu) << c.keys;
    EXPECT_EQ(state().sides[1].side_name, c.name1) << c.keys;
    EXPECT_EQ(state().sides[1].player_count, 0) << c.keys;
    EXPECT_TRUE(AreaIs(0, 0, 319, 150, 0)) << c.keys;
  }
}

TEST_F(PlayerSetup, ShowSideNameFillsTheFieldAndRestoresTheDrawingState) {
  Start("");
  state().sides[2].side_name = "Blue";
  game::ShowSideName(2);
  EXPECT_TRUE(SideNameShown(2, "Blue"));
  EXPECT_EQ(Pixel(210, 164), 3);
  EXPECT_EQ(Pixel(287, 174), 3);
  EXPECT_EQ(Pixel(209, 164), 0);
  EXPECT_EQ(gfx::DrawColour(), 3);
  EXPECT_EQ(gfx::FillColour(), 0);
}

}  // namespace
