#include "game/trivia.h"

namespace game {

int TriviaMain() { return 0; }

}  // namespace game
