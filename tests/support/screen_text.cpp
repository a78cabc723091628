/*
 * Recognises text on a screen by comparing its pixels with the glyphs of the toolkit's 8x8 font.
 * The picture versions do the work, and the live-screen versions pass them the current
 * platform::Screen(). NumberAt tries characters cell by cell through TextAt.
 */
#include "tests/support/screen_text.h"

#include <cstddef>
#include <string>

#include "platform/video.h"
#include "toolkit/font8x8.h"

namespace testing_support {

int PixelOf(ScreenView s, int x, int y) {
  // Row by row, so (10, 2) is index 2 * 320 + 10 = 650. Nothing is range-checked: the caller keeps
  // x and y on the screen and passes a full picture.
  return s[static_cast<std::size_t>(y * platform::kScreenWidth + x)];
}

bool TextAt(ScreenView s, int x, int y, std::string_view text, int ink) {
  if (s.size() != static_cast<std::size_t>(platform::kScreenWidth * platform::kScreenHeight))
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = gfx::kFont8x8[static_cast<unsigned char>(text[i])];
    for (int row = 0; row < gfx::kFont8x8Size; ++row) {
      for (int col = 0; col < gfx::kFont8x8Size; ++col) {
        // The top bit of a glyph row is its leftmost pixel.
        const bool set = (glyph[static_cast<std::size_t>(row)] & (0x80 >> col)) != 0;
        // Fails both on a missing ink pixel and on an extra one; the background may have any other
        // colours.
        if (set != (PixelOf(s, x + gfx::kFont8x8Size * static_cast<int>(i) + col, y + row) == ink))
          return false;
      }
    }
  }
  return true;
}

bool CentredAt(ScreenView s, int cx, int y, std::string_view text, int ink) {
  // Each character takes 4 pixels off the left edge: "Right" centred on 160 starts at 140.
  return TextAt(s, cx - gfx::kFont8x8Size / 2 * static_cast<int>(text.size()), y, text, ink);
}

bool AreaIs(ScreenView s, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (PixelOf(s, x, y) != colour) return false;
  return true;
}

long NumberAt(ScreenView s, int x, int y, int cells, int ink) {
  std::string text;
  for (int i = 0; i < cells; ++i) {
    // Stays '?' when neither a blank nor a digit matches, which makes the whole field -1 below.
    char found = '?';
    for (char c : std::string(" 0123456789")) {
      if (TextAt(s, x + gfx::kFont8x8Size * i, y, std::string(1, c), ink)) {
        found = c;
        break;
      }
    }
    text += found;
  }
  const auto first = text.find_first_not_of(' ');
  // A field of blanks alone has no number and also gives -1; " 42" skips its blank and gives 42.
  if (first == std::string::npos || text.find('?') != std::string::npos) return -1;
  return std::stol(text.substr(first));
}

int Pixel(int x, int y) { return PixelOf(platform::Screen(), x, y); }

bool TextAt(int x, int y, std::string_view text, int ink) {
  return TextAt(platform::Screen(), x, y, text, ink);
}

bool AreaIs(int x1, int y1, int x2, int y2, int colour) {
  return AreaIs(platform::Screen(), x1, y1, x2, y2, colour);
}

// With x1 > x2 or y1 > y2 there is no pixel to look at: this returns false, while AreaIs returns
// true.
bool AnyPixel(int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (Pixel(x, y) == colour) return true;
  return false;
}

}  // namespace testing_support
