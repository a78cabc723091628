#include "game/player_setup.h"

#include <cstdint>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/game_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "toolkit/edit_field.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace game {
namespace {

constexpr int kNameMax = 10;           // side and player names
constexpr int kNamesBoxPauseMs = 100;  // a moment to see the last name before the box goes

// The inside of the names box, title band included.
constexpr BoardField kNamesInside = {50, 31, 269, 119};
// The lines of one player entry, below the "Team: " line.
constexpr BoardField kPlayerEntryLines = {50, 44, 269, 69};
constexpr int kRosterLineHeight = 11;

constexpr const char* kTeamTitle = "ENTER YOUR TEAM AND PLAYERS";
constexpr const char* kNameLine = "__________";

enum class Entry { Esc, Empty, Name };

// Waits until one of the offered keys comes; every other key beeps.
std::uint8_t WaitOffered(bool esc_offered) {
  for (;;) {
    const std::uint8_t key = toolkit::WaitKeyCode();
    if (key == '1' || key == '2' || (esc_offered && key == platform::key::kEsc)) return key;
    toolkit::Beep();
  }
}

bool EnterField(int x, int y, std::string& text) {
  return toolkit::EditField(x, y, kNameMax, text, toolkit::FieldForm::Game) == toolkit::kFieldEnter;
}

bool SingleNameEntry(GameState& state) {
  DrawInk(55, 55, "Player's name:");
  DrawInk(175, 57, kNameLine);
  DrawInk(120, 80, "Type name");
  DrawInk(97, 95, "and press ENTER.");
  if (!EnterField(175, 57, state.sides[1].side_name)) return false;
  ShowSideName(1);
  return true;
}

Entry PlayerEntry(GameState& state, int team, int player) {
  FillField(kPlayerEntryLines, kPaper);
  DrawInk(52, 35, "Team: " + state.sides[static_cast<std::size_t>(team)].side_name);
  DrawInk(52, 55, "       Player " + std::to_string(player) + ":");
  DrawInk(180, 57, kNameLine);
  // The instructions stay clear of the roster box, which is on team 1's left and team 2's right.
  if (team == 1) {
    DrawInk(150, 80, "Type name");
    DrawInk(127, 95, "and press ENTER.");
  } else {
    DrawInk(75, 80, "Type name");
    DrawInk(52, 95, "and press ENTER.");
  }
  std::string& name =
      state.sides[static_cast<std::size_t>(team)].player_names[static_cast<std::size_t>(player)];
  if (!EnterField(180, 57, name)) return Entry::Esc;
  return name.empty() ? Entry::Empty : Entry::Name;
}

bool TeamNamesEntry(GameState& state, int team) {
  SideRecord& side = state.sides[static_cast<std::size_t>(team)];
  DrawInk(52, 55, "Name for team " + std::to_string(team) + ":");
  DrawInk(180, 57, kNameLine);
  DrawInk(120, 80, "Type name");
  DrawInk(97, 95, "and press ENTER.");
  if (!EnterField(180, 57, side.side_name)) return false;
  ShowSideName(team);

  // The roster lies partly outside the names box, so it keeps the pixels under it itself: the
  // box store holds the board under the names box.
  const BoardField& roster = kRosterBoxes[team];
  std::vector<std::uint8_t> under(gfx::ImageBytes(roster.x1, roster.y1, roster.x2, roster.y2));
  gfx::SaveImage(roster.x1, roster.y1, roster.x2, roster.y2, under);
  auto put_back = [&] { gfx::DrawImage(roster.x1, roster.y1, under, gfx::PutMode::Copy); };

  FillField(kNamesInside, kPaper);
  gfx::SetFillColour(kPaper);
  gfx::SetDrawColour(kOutline);
  gfx::FramedBar(roster.x1, roster.y1, roster.x2, roster.y2);
  for (int p = 1; p <= kPlayersPerSide; ++p) {
    DrawInk(roster.x1 + 3, roster.y1 + 5 + kRosterLineHeight * (p - 1), std::to_string(p));
  }

  for (int p = 1; p <= kPlayersPerSide; ++p) {
    ++side.player_count;
    const Entry entry = PlayerEntry(state, team, p);
    if (entry == Entry::Esc) {
      // The player being asked for was never entered: the team keeps only those named so far.
      --side.player_count;
      put_back();
      return false;
    }
    if (entry == Entry::Empty) {
      --side.player_count;
      break;
    }
    DrawInk(roster.x1 + 19, roster.y1 + 5 + kRosterLineHeight * (p - 1),
            side.player_names[static_cast<std::size_t>(p)]);
  }
  put_back();

  FillField(kNamesInside, kPaper);
  gfx::SetDrawColour(kOutline);
  gfx::DrawLine(50, 40, 269, 40);
  DrawInk(51, 32, kTeamTitle);
  return true;
}

}  // namespace

void ChoosePlayers() {
  GameState& state = State();
  toolkit::OpenBox(kPaper, kMenuRect, "SELECT PLAYERS");
  DrawInk(90, 72, "1  Single player");
  DrawInk(90, 84, "2  Team play");
  DrawInk(70, 110, "Press number to choose.");
  const std::uint8_t key = WaitOffered(true);
  toolkit::CloseBox(kMenuRect);
  if (key == platform::key::kEsc) {
    state.play_mode = kPlayersNotChosen;
    state.screen_state = kMainMenu;
    return;
  }
  state.play_mode = key == '1' ? kSinglePlayer : kTeamPlay;
  state.screen_state = kEnterNames;
}

void SamePlayers() {
  GameState& state = State();
  toolkit::OpenBox(kPaper, kMenuRect, "");
  DrawInk(98, 56, "Use same players?");
  DrawInk(130, 76, "1  Yes");
  DrawInk(130, 88, "2  No");
  DrawInk(70, 110, "Press number to choose.");
  const std::uint8_t key = WaitOffered(true);
  toolkit::CloseBox(kMenuRect);
  if (key == platform::key::kEsc) {
    state.screen_state = kMainMenu;
  } else if (key == '1') {
    state.screen_state = kSelectCategories;
    // The main menu cleared the name fields.
    ShowSideName(1);
    if (state.play_mode == kTeamPlay) ShowSideName(2);
  } else {
    state.play_mode = kPlayersNotChosen;  // the next pass asks for single or team play
  }
}

void EnterNames() {
  GameState& state = State();
  for (int s = 1; s <= kSides; ++s) state.sides[static_cast<std::size_t>(s)] = SideRecord{};
  const bool team = state.play_mode == kTeamPlay;
  toolkit::OpenBox(kPaper, kNamesRect, team ? kTeamTitle : "ENTER YOUR NAME");
  bool entered = false;
  if (team) {
    entered = TeamNamesEntry(state, 1) && TeamNamesEntry(state, 2);
  } else {
    entered = SingleNameEntry(state);
  }
  state.screen_state = entered ? kSelectCategories : kMainMenu;
  platform::Delay(kNamesBoxPauseMs);
  toolkit::CloseBox(kNamesRect);
}

}  // namespace game
