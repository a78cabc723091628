// The 8x8 bitmap font of the graphics layer: 256 glyphs in code page 437 order, eight rows
// each, top row first, the leftmost pixel in the highest bit (the VGA's character layout).
// The table is generated: see tools/fontgen/make_font8x8.py.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

inline constexpr int kFont8x8Glyphs = 256;
inline constexpr int kFont8x8Size = 8;  // pixels per side

using Glyph8x8 = std::array<std::uint8_t, kFont8x8Size>;
extern const std::array<Glyph8x8, kFont8x8Glyphs> kFont8x8;

}  // namespace gfx
