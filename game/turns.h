// A whole game: space-bar prompt, spinner, play or pass, 20 counted turns, game over.
#pragma once

#include <string>

namespace game {

// The body of screen state 5; sets the screen state to 1 when the game ends either way.
void RunGame();

// The name the prompts show for the current turn: the single player's, or the current player's
// of the current side in team play.
std::string CurrentPlayerName();

// Writes the turn number and the question value into their board fields.
void ShowTurnAndValue();

}  // namespace game
