#include "game/player_setup.h"

#include "game/game_state.h"

namespace game {

// Unfinished: player setup is not built yet; every entry leads back to the main menu.
void ChoosePlayers() { State().screen_state = kMainMenu; }
void SamePlayers() { State().screen_state = kMainMenu; }
void EnterNames() { State().screen_state = kMainMenu; }
void ShowSideName(int) {}

}  // namespace game
