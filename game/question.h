// Asking one question, and the board fields of scores, points and bonus.
#pragma once

#include <cstdint>

namespace game {

// Asks question q (1..50) of board category k (1..4) for the current side and scores it.
void AskQuestion(int k, int q);

// The score field of side 1 (s == 1) or side 2 (otherwise), 6 wide.
void ShowScore(int side, std::int64_t score);
// The points box, 5 wide.
void ShowPoints(std::int64_t points);
// n diamonds in colour 2 from the start of the board's bonus bar.
void DrawBonusBar(int count);

}  // namespace game
