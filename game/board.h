// The fields the game draws on the board (the title picture).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/primitives.h"

namespace game {

struct BoardField {
  int x1, y1, x2, y2;
};

inline constexpr BoardField kCategoryLabels[5] = {
    {0, 0, 0, 0}, {32, 32, 129, 43}, {191, 32, 286, 43}, {191, 47, 286, 58}, {32, 47, 129, 58}};
inline constexpr BoardField kScoreFields[3] = {{0, 0, 0, 0}, {35, 145, 110, 160}, {211, 145, 285, 160}};
inline constexpr BoardField kNameFields[3] = {{0, 0, 0, 0}, {32, 164, 110, 174}, {210, 164, 287, 174}};
// The main menu clears side 2's name field a little wider than the field itself.
inline constexpr BoardField kSide2NameClear = {208, 164, 287, 174};

inline constexpr int kLabelColour = 3;
inline constexpr int kScoreColour = 2;
inline constexpr int kNameColour = 3;

// The rectangle every menu box of the game opens on.
inline constexpr toolkit::ScreenRect kMenuRect = {59, 50, 260, 120};

void FillField(const BoardField& field, int colour);

// n written right-aligned in a field of `width` characters, as the board's number fields show it.
std::string Padded(std::int64_t n, std::size_t width);

}  // namespace game
