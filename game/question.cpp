#include "game/question.h"

namespace game {

// Unfinished: questions and scoring are not built yet.
void AskQuestion(int, int) {}
void ShowScore(int, std::int64_t) {}
void ShowPoints(std::int64_t) {}
void DrawBonusBar(int) {}

}  // namespace game
