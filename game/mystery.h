// The mystery box square.
#pragma once

namespace game {

// Draws, shows and applies one of the four outcomes; sets the mystery outcome.
void RunMysteryBox();

}  // namespace game
