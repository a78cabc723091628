// Writing into the board's fields: category labels, scores, side names, turn and question value,
// the points box, the bonus bar and the character. Where each lies is in board_layout.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/board_layout.h"

namespace game {

void FillField(const BoardField& field, int colour);
// A text in a box over the board, in white.
void DrawInk(int x, int y, std::string_view text);

// n written right-aligned in a field of `width` characters, as the board's number fields show it.
std::string Padded(std::int64_t n, std::size_t width);

// Category label k (1..4) with the name of board category k; leaves black fill, white drawing.
void ShowCategoryName(int k);
// The name field of side 1 or 2 with that side's name; leaves black fill, white drawing.
void ShowSideName(int side);
// The score field of side 1 (side == 1) or side 2 (otherwise), 6 wide.
void ShowScore(int side, std::int64_t score);
// The points box, 5 wide.
void ShowPoints(std::int64_t points);
// The turn number and the question value; leaves black fill, white drawing.
void ShowTurnAndValue();
// The character of side 1 or 2 (side 2 when side == 2, else side 1).
void ShowCharacter(int side);

// `count` diamonds (at most a full bar) in a colour from the start of a row of diamonds: the
// board's bonus bar or the bonus strip.
void DrawDiamonds(const Spot& row, int count, int colour);
// n diamonds in orange from the start of the board's bonus bar.
void DrawBonusBar(int count);
// Takes diamond `index` (0 the first) off a row of diamonds; leaves black drawing.
void EraseDiamond(const Spot& row, int index);

}  // namespace game
