// The game program trivia.
#pragma once

namespace game {

// The whole program, from start-up to its exit code.
int TriviaMain();

}  // namespace game
