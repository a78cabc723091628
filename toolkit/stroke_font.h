// The small stroked font of the graphics layer: the Hershey simplex roman for the codes 32 to
// 126, as line strokes in font units (y grows downwards, x relative to the glyph's centre).
// The tables are generated: see tools/fontgen/make_stroke_font.py.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace gfx {

inline constexpr int kStrokeFirstCode = 32;
inline constexpr int kStrokeLastCode = 126;
inline constexpr int kStrokeGlyphCount = kStrokeLastCode - kStrokeFirstCode + 1;

// Every glyph lies within this band: the top of the capitals to the bottom of the descenders.
inline constexpr int kStrokeBandTop = -12;
inline constexpr int kStrokeBaseline = 9;
inline constexpr int kStrokeBandBottom = 16;

// A point of a stroke; a point whose x is kStrokePenUp lifts the pen between two strokes.
inline constexpr std::int8_t kStrokePenUp = -128;
struct StrokePoint {
  std::int8_t x, y;
};

struct StrokeGlyph {
  std::int8_t left, right;  // bearings: the glyph advances by right - left
  std::uint16_t first;      // index of its first point in kStrokePoints
  std::uint16_t count;      // number of points, pen lifts included
};

extern const std::array<StrokeGlyph, kStrokeGlyphCount> kStrokeGlyphs;
extern const std::span<const StrokePoint> kStrokePoints;

}  // namespace gfx
