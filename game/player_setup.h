// Choosing single or team play and entering the names (screen states 2 and 3).
#pragma once

namespace game {

void ChoosePlayers();  // screen state 2 while the play mode is 0
void SamePlayers();    // screen state 2 while the play mode is 1 or 2
void EnterNames();     // screen state 3

}  // namespace game
