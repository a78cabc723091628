// The main menu (screen state 1).
#pragma once

namespace game {

void MainMenu();

}  // namespace game
