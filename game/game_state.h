// The one game state that every screen of the game reads and writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/records.h"
#include "game/classroom_rules.h"
#include "game/question_deck.h"
#include "toolkit/pictures.h"

namespace game {

// Screen states of the top-level loop.
enum ScreenState : std::int16_t {
  kMainMenu = 1,
  kChoosePlayers = 2,
  kEnterNames = 3,
  kSelectCategories = 4,
  kPlayGame = 5,
  kCreateContent = 10,
  kEndProgram = 99,
};

enum PlayMode : std::uint8_t { kPlayersNotChosen = 0, kSinglePlayer = 1, kTeamPlay = 2 };

inline constexpr int kSides = 2;
inline constexpr int kPlayersPerSide = 5;
inline constexpr int kBoardCategories = 4;

struct SideRecord {
  std::uint8_t player_count = 0;
  std::string side_name;                                      // up to 10 characters
  std::array<std::string, kPlayersPerSide + 1> player_names;  // 1..5 used
};

struct GameState {
  // Control
  std::int16_t screen_state = kMainMenu;
  std::uint8_t exit_code = 0;
  std::uint8_t play_mode = kPlayersNotChosen;

  // Players: sides 1 and 2 (index 0 unused)
  std::array<SideRecord, kSides + 1> sides;

  // Turns
  std::uint8_t current_side = 1;
  std::array<std::uint8_t, kSides + 1> current_player{0, 1, 1};
  std::uint8_t turn_number = 1;
  std::uint8_t square = 0;             // 0 none, 1..4 board category, 5 mystery box
  std::uint16_t spinner_position = 1;  // 1..74
  std::uint8_t mystery_outcome = 0;

  // Scoring
  std::array<std::int32_t, kSides + 1> scores{};
  std::int32_t point_value = 100;
  std::int16_t bonus_points = 50;
  std::int16_t doubling_count = 0;
  std::int32_t points_to_award = 0;  // wide enough for many doublings
  std::uint16_t speed_value = 0;
  std::uint8_t animation_frame = 3;
  // What this game's questions would have given, each answered right at once (the one-player
  // measure of the winner rule).
  std::int32_t best_score = 0;

  // Categories
  std::string data_drive;
  std::string program_drive;
  std::uint8_t category_source = 0;  // 0 program disk, 1 data drive
  std::array<std::string, content::kCategorySlots + 1> category_list;  // 1..6
  std::array<bool, content::kCategorySlots + 1> availability{};
  std::array<std::string, kBoardCategories + 1> board_category_names;          // 1..4
  std::array<content::CategoryRecord, kBoardCategories + 1> board_categories;  // 1..4
  // The deal of each board category's questions in this game (the deal rule).
  std::array<QuestionDeck, kBoardCategories + 1> decks;  // 1..4

  // The classroom rules, read at start-up.
  ClassroomRules rules;

  // Pictures 0..5 (kGamePictureCount, board_layout.h) in the graphics layer's saved-image layout
  toolkit::PictureBundle pictures;
};

GameState& State();

// The side whose turn it is: 1 or 2 (a current side out of range counts as side 1).
inline int CurrentSide(const GameState& state) { return state.current_side == 2 ? 2 : 1; }

}  // namespace game
