// Reading what a 320x200 screen shows: pixels, areas of one colour, 8x8 text and numbers, on a
// picture taken in a scripted run or on the live screen of the active backend.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace testing_support {

// Palette indices, row by row; a picture that could not be read is empty.
using ScreenView = std::span<const std::uint8_t>;

int PixelOf(ScreenView s, int x, int y);
// True when the text's glyphs stand at (x, y) in the ink colour and no pixel between them has it.
bool TextAt(ScreenView s, int x, int y, std::string_view text, int ink);
// The text centred on x = cx.
bool CentredAt(ScreenView s, int cx, int y, std::string_view text, int ink);
// True when every pixel of the rectangle (corners included) has the colour.
bool AreaIs(ScreenView s, int x1, int y1, int x2, int y2, int colour);
// The number in a right-aligned field of n cells (leading blanks), or -1 when the cells hold
// something else.
long NumberAt(ScreenView s, int x, int y, int cells, int ink);

// The same on the live screen.
int Pixel(int x, int y);
bool TextAt(int x, int y, std::string_view text, int ink);
bool AreaIs(int x1, int y1, int x2, int y2, int colour);
// True when some pixel of the rectangle (corners included) has the colour.
bool AnyPixel(int x1, int y1, int x2, int y2, int colour);

}  // namespace testing_support
