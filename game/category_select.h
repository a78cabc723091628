// Choosing the four categories of a game (screen state 4).
#pragma once

namespace game {

void SelectCategories();

}  // namespace game
