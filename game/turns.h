// A whole game: space-bar prompt, spinner, play or pass, 20 counted turns, game over.
#pragma once

namespace game {

// The body of screen state 5; sets the screen state to 1 when the game ends either way.
void RunGame();

}  // namespace game
