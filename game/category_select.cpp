#include "game/category_select.h"

#include "game/game_state.h"

namespace game {

// Unfinished: category selection is not built yet.
void SelectCategories() { State().screen_state = kMainMenu; }

}  // namespace game
