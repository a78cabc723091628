// A whole game: space-bar prompt, spinner, play or pass, 20 counted turns, game over.
#pragma once

#include <string>

namespace game {

// The body of screen state 5; sets the screen state to 1 when the game ends either way.
void RunGame();

// The name the prompts show for the current turn: the single player's, or the current player's
// of the current side in team play.
std::string CurrentPlayerName();

struct GameState;

// The game-over box with its texts, and picture 5 under it when either side has scored. With the
// winner rule the box names the winning team or a draw, or shows the single player's score
// against the best score the game's questions allowed.
void OpenGameOverBox();
// That line of the winner rule, at most 28 characters.
std::string WinnerLine(const GameState& state);

}  // namespace game
