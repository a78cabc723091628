#include "game/mystery.h"

namespace game {

// Unfinished: the mystery box is not built yet.
void RunMysteryBox() {}

}  // namespace game
