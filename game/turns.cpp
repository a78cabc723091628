#include "game/turns.h"

#include "game/game_state.h"

namespace game {

// Unfinished: the turns are not built yet.
void RunGame() { State().screen_state = kMainMenu; }

}  // namespace game
