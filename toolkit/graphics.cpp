#include "toolkit/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/video.h"
#include "toolkit/colours.h"
#include "toolkit/font8x8.h"
#include "toolkit/stroke_font.h"

namespace gfx {
namespace {

constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;

// 320x200 shown on a 4:3 screen: a pixel is 4/320 wide and 3/200 high, so its width is 5/6 of
// its height. A round circle of radius r is r pixels wide and r * 5/6 pixels high.
constexpr int kPixelAspectNum = 5;
constexpr int kPixelAspectDen = 6;

// The stroked font's scale: one size step is 3/40 of a pixel per font unit, so size 4 draws the
// 21-unit capitals 7 pixels tall and fits a line with descenders into 10 pixel rows.
constexpr int kStrokeScaleNum = 3;
constexpr int kStrokeScaleDen = 40;
constexpr int kMinTextSize = 1;
constexpr int kMaxTextSize = 10;

constexpr int kPixelsPerByte = 4;                          // 2 bits per pixel in a saved image
constexpr int kColourMask = platform::kScreenColours - 1;  // a colour is those 2 bits
constexpr int kMaxImageBytes = 0xFFFF;

struct State {
  int status = 0;
  std::string error_text;
  int draw_colour = colour::kWhite;
  int fill_colour = colour::kWhite;
  int pos_x = 0;
  int pos_y = 0;
  Font font = Font::Default8x8;
  Direction direction = Direction::Horizontal;
  int size = 1;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
};

State g_state;

int Colour(int c) { return c & kColourMask; }

bool OnScreen(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

void Plot(int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  platform::Screen()[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>(colour);
}

void Order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// Bresenham's line through every pixel from (x1, y1) to (x2, y2), both ends included.
template <typename PlotFn>
void RasterLine(int x1, int y1, int x2, int y2, PlotFn plot) {
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  long long err = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    plot(x, y);
    if (x == x2 && y == y2) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Rounds num / den to the nearest integer, halves away from zero; den > 0.
int RoundDiv(long long num, long long den) {
  const long long q = num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
  return static_cast<int>(q);
}

int ClampSize(int size) { return std::clamp(size, kMinTextSize, kMaxTextSize); }

// Font units to pixels at a text size.
int StrokeUnits(long long units, int size) {
  return RoundDiv(units * size * kStrokeScaleNum, kStrokeScaleDen);
}

const StrokeGlyph* StrokeGlyphFor(unsigned char ch) {
  if (ch < kStrokeFirstCode || ch > kStrokeLastCode) return nullptr;
  return &kStrokeGlyphs[static_cast<std::size_t>(ch - kStrokeFirstCode)];
}

// A glyph's advance in whole pixels at a size, so that equal letters are spaced equally
// wherever they stand. Characters the stroked font lacks advance like a blank.
int StrokeAdvance(unsigned char ch, int size) {
  const StrokeGlyph* g = StrokeGlyphFor(ch);
  if (g == nullptr) g = StrokeGlyphFor(' ');
  return StrokeUnits(g->right - g->left, size);
}

// The text's extent along its reading direction and across it, in pixels.
int TextLength(std::string_view text, const State& s) {
  if (s.font == Font::Default8x8) {
    return static_cast<int>(std::min<std::size_t>(text.size(), 0xFFFF)) * kFont8x8Size * s.size;
  }
  long long pixels = 0;
  for (char c : text) pixels += StrokeAdvance(static_cast<unsigned char>(c), s.size);
  return static_cast<int>(std::min<long long>(pixels, 0xFFFF));
}

int TextThickness(const State& s) {
  if (s.font == Font::Default8x8) return kFont8x8Size * s.size;
  return StrokeUnits(kStrokeBandBottom - kStrokeBandTop, s.size) + 1;
}

// Plots into the text's own box (u along the text, v down across it) and maps to the screen:
// horizontal text as is, vertical text turned 90 degrees counter-clockwise so that it reads
// upwards, the box's top-left at (left, top).
struct TextPlotter {
  int left, top, length;
  bool vertical;
  int colour;
  void operator()(int u, int v) const {
    if (vertical) {
      Plot(left + v, top + (length - 1 - u), colour);
    } else {
      Plot(left + u, top + v, colour);
    }
  }
};

void Draw8x8Text(std::string_view text, const TextPlotter& plot, int size) {
  int u0 = 0;
  const int cell = kFont8x8Size * size;
  for (char c : text) {
    if (u0 >= plot.length) break;
    const Glyph8x8& g = kFont8x8[static_cast<unsigned char>(c)];
    for (int row = 0; row < kFont8x8Size; ++row) {
      const unsigned bits = g[static_cast<std::size_t>(row)];
      if (bits == 0) continue;
      for (int col = 0; col < kFont8x8Size; ++col) {
        if ((bits & (0x80u >> col)) == 0) continue;
        for (int dy = 0; dy < size; ++dy) {
          for (int dx = 0; dx < size; ++dx) plot(u0 + col * size + dx, row * size + dy);
        }
      }
    }
    u0 += cell;
  }
}

// Plots one stroke's pixel path without the corner pixels that Bresenham leaves where short
// segments meet: of an L-shaped step (one pixel sideways, one down) only the diagonal is kept,
// so curves stay one pixel thin even at small sizes.
template <typename PlotFn>
void PlotThinPath(const std::vector<std::pair<int, int>>& path, PlotFn plot) {
  std::vector<std::pair<int, int>> out;
  out.reserve(path.size());
  for (const auto& p : path) {
    if (!out.empty() && out.back() == p) continue;
    if (out.size() >= 2) {
      const auto& a = out[out.size() - 2];
      const auto& b = out.back();
      const bool corner = (a.first == b.first || a.second == b.second) &&
                          (b.first == p.first || b.second == p.second) &&
                          std::abs(a.first - p.first) == 1 && std::abs(a.second - p.second) == 1;
      if (corner) out.pop_back();
    }
    out.push_back(p);
  }
  for (const auto& p : out) plot(p.first, p.second);
}

void DrawStrokeText(std::string_view text, const TextPlotter& plot, int size) {
  // A dot is a square, one pixel up to size 7.
  const int dot = std::max(1, (size + 2) / 5);
  std::vector<std::pair<int, int>> path;
  int origin = 0;  // pixels from the text's start
  for (char c : text) {
    const auto ch = static_cast<unsigned char>(c);
    const StrokeGlyph* g = StrokeGlyphFor(ch);
    if (g != nullptr) {
      const std::size_t end =
          std::min<std::size_t>(std::size_t{g->first} + g->count, kStrokePoints.size());
      auto flush = [&] {
        if (path.size() == 1) {
          const int u0 = path[0].first - (dot - 1) / 2;
          const int v0 = path[0].second - (dot - 1) / 2;
          for (int dv = 0; dv < dot; ++dv) {
            for (int du = 0; du < dot; ++du) plot(u0 + du, v0 + dv);
          }
        } else {
          PlotThinPath(path, plot);
        }
        path.clear();
      };
      for (std::size_t i = g->first; i < end; ++i) {
        const StrokePoint p = kStrokePoints[i];
        if (p.x == kStrokePenUp) {
          flush();
          continue;
        }
        const int u = origin + StrokeUnits(p.x - g->left, size);
        const int v = StrokeUnits(p.y - kStrokeBandTop, size);
        if (path.empty()) {
          path.emplace_back(u, v);
        } else {
          const auto [last_u, last_v] = path.back();
          RasterLine(last_u, last_v, u, v, [&path](int pu, int pv) {
            if (path.back() != std::make_pair(pu, pv)) path.emplace_back(pu, pv);
          });
        }
      }
      flush();
    }
    origin += StrokeAdvance(ch, size);
  }
}

std::size_t RowBytes(int width) {
  return static_cast<std::size_t>((width + kPixelsPerByte - 1) / kPixelsPerByte);
}

}  // namespace

int StartGraphics() {
  std::string error;
  if (platform::OpenGraphics(error)) {
    g_state = State{};
  } else {
    g_state.status = kGraphicsNotAvailable;
    g_state.error_text = error.empty() ? "Graphics hardware not available" : error;
    return g_state.status;
  }
  platform::MarkScreenChanged();
  return g_state.status;
}

int GraphicsStatus() { return g_state.status; }

std::string GraphicsErrorText(int status) {
  if (status == kGraphicsOk) return "No error";
  if (status == g_state.status && !g_state.error_text.empty()) return g_state.error_text;
  if (status == kGraphicsNotAvailable) return "Graphics hardware not available";
  return "Graphics error (" + std::to_string(status) + ")";
}

void EndGraphics() { platform::CloseGraphics(); }

void SetDrawColour(int colour) { g_state.draw_colour = Colour(colour); }
void SetFillColour(int colour) { g_state.fill_colour = Colour(colour); }
int DrawColour() { return g_state.draw_colour; }
int FillColour() { return g_state.fill_colour; }

void FillBar(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  auto& screen = platform::Screen();
  const auto c = static_cast<std::uint8_t>(g_state.fill_colour);
  for (int y = y1; y <= y2; ++y) {
    const auto row = screen.begin() + y * kWidth;
    std::fill(row + x1, row + x2 + 1, c);
  }
  platform::MarkScreenChanged();
}

void DrawFrame(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y1);
  DrawLine(x2, y1, x2, y2);
  DrawLine(x2, y2, x1, y2);
  DrawLine(x1, y2, x1, y1);
}

void FramedBar(int x1, int y1, int x2, int y2) {
  FillBar(x1, y1, x2, y2);
  DrawFrame(x1, y1, x2, y2);
}

void DrawLine(int x1, int y1, int x2, int y2) {
  // A line wholly off one side of the screen sets nothing; skip walking it.
  if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kWidth && x2 >= kWidth) ||
      (y1 >= kHeight && y2 >= kHeight)) {
    return;
  }
  const int c = g_state.draw_colour;
  RasterLine(x1, y1, x2, y2, [c](int x, int y) { Plot(x, y, c); });
  platform::MarkScreenChanged();
}

void DrawCircle(int x, int y, int radius) {
  if (radius < 0) return;
  const int c = g_state.draw_colour;
  const long long rx = radius;
  const long long ry = RoundDiv(rx * kPixelAspectNum, kPixelAspectDen);
  auto plot4 = [&](long long px, long long py) {
    const int ix = static_cast<int>(px);
    const int iy = static_cast<int>(py);
    Plot(x + ix, y + iy, c);
    Plot(x - ix, y + iy, c);
    Plot(x + ix, y - iy, c);
    Plot(x - ix, y - iy, c);
  };
  if (ry == 0) {
    for (long long px = 0; px <= rx; ++px) plot4(px, 0);
    platform::MarkScreenChanged();
    return;
  }
  // Midpoint ellipse, decision values scaled by 4 to stay in integers.
  const long long rx2 = rx * rx;
  const long long ry2 = ry * ry;
  long long px = 0;
  long long py = ry;
  long long d = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (ry2 * px <= rx2 * py) {
    plot4(px, py);
    if (d < 0) {
      d += 4 * ry2 * (2 * px + 3);
    } else {
      d += 4 * ry2 * (2 * px + 3) - 8 * rx2 * (py - 1);
      --py;
    }
    ++px;
  }
  d = ry2 * (2 * px + 1) * (2 * px + 1) + 4 * rx2 * (py - 1) * (py - 1) - 4 * rx2 * ry2;
  while (py >= 0) {
    plot4(px, py);
    if (d > 0) {
      d += 4 * rx2 * (3 - 2 * py);
    } else {
      d += 8 * ry2 * (px + 1) + 4 * rx2 * (3 - 2 * py);
      ++px;
    }
    --py;
  }
  platform::MarkScreenChanged();
}

void PutPixel(int x, int y, int colour) {
  Plot(x, y, Colour(colour));
  platform::MarkScreenChanged();
}

int GetPixel(int x, int y) {
  if (!OnScreen(x, y)) return 0;
  return platform::Screen()[static_cast<std::size_t>(y * kWidth + x)];
}

void SetPosition(int x, int y) {
  g_state.pos_x = x;
  g_state.pos_y = y;
}
int PositionX() { return g_state.pos_x; }
int PositionY() { return g_state.pos_y; }

void SelectFont(Font font, Direction direction, int size) {
  g_state.font = font;
  g_state.direction = direction;
  g_state.size = ClampSize(size);
}

void SetTextAlign(HAlign horizontal, VAlign vertical) {
  g_state.halign = horizontal;
  g_state.valign = vertical;
}

void DrawText(int x, int y, std::string_view text) {
  const State& s = g_state;
  const int length = TextLength(text, s);
  const int thickness = TextThickness(s);
  const bool vertical = s.direction == Direction::Vertical;
  const int box_w = vertical ? thickness : length;
  const int box_h = vertical ? length : thickness;
  // Left-aligned vertical text stands just left of x: the turned glyphs' tops face left and
  // end at x - 1, so the spinner's side columns at x 30 and 297 keep clear of the labels they
  // run beside (x 32..129 and 191..286), as the board's ring is laid out for.
  const int left = s.halign == HAlign::Centre ? x - box_w / 2 : (vertical ? x - box_w : x);
  const int top = s.valign == VAlign::Centre ? y - box_h / 2 : y;
  const TextPlotter plot{left, top, length, vertical, s.draw_colour};
  if (s.font == Font::Default8x8) {
    Draw8x8Text(text, plot, s.size);
  } else {
    DrawStrokeText(text, plot, s.size);
  }
  platform::MarkScreenChanged();
}

int TextPixelWidth(std::string_view text) { return TextLength(text, g_state); }

int TextPixelHeight(std::string_view /*text*/) { return TextThickness(g_state); }

std::uint16_t ImageBytes(int x1, int y1, int x2, int y2) {
  Order(x1, x2);
  Order(y1, y2);
  const long long w = static_cast<long long>(x2) - x1 + 1;
  const long long h = static_cast<long long>(y2) - y1 + 1;
  const long long bytes = kImageHeaderBytes + (w + kPixelsPerByte - 1) / kPixelsPerByte * h;
  if (w > 0xFFFF || h > 0xFFFF || bytes > kMaxImageBytes) return 0;
  return static_cast<std::uint16_t>(bytes);
}

void SaveImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  Order(x1, x2);
  Order(y1, y2);
  if (ImageBytes(x1, y1, x2, y2) == 0) return;  // too large for a saved image
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  const std::uint8_t header[kImageHeaderBytes] = {
      static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8),
      static_cast<std::uint8_t>(h & 0xFF), static_cast<std::uint8_t>(h >> 8)};
  const std::size_t n = buffer.size();
  for (std::size_t i = 0; i < kImageHeaderBytes && i < n; ++i) buffer[i] = header[i];
  const std::size_t row_bytes = RowBytes(w);
  for (int r = 0; r < h; ++r) {
    const std::size_t row_start = kImageHeaderBytes + static_cast<std::size_t>(r) * row_bytes;
    if (row_start >= n) return;
    for (std::size_t b = 0; b < row_bytes && row_start + b < n; ++b) {
      unsigned byte = 0;
      for (int k = 0; k < kPixelsPerByte; ++k) {
        const int col = static_cast<int>(b) * kPixelsPerByte + k;
        const unsigned pixel = col < w ? static_cast<unsigned>(GetPixel(x1 + col, y1 + r)) : 0u;
        byte |= pixel << (2 * (kPixelsPerByte - 1 - k));
      }
      buffer[row_start + b] = static_cast<std::uint8_t>(byte);
    }
  }
}

int ImageWidth(std::span<const std::uint8_t> image) {
  if (image.size() < kImageHeaderBytes) return 0;
  return image[0] | (image[1] << 8);
}

int ImageHeight(std::span<const std::uint8_t> image) {
  if (image.size() < kImageHeaderBytes) return 0;
  return image[2] | (image[3] << 8);
}

void DrawImage(int x, int y, std::span<const std::uint8_t> image, PutMode mode) {
  const int w = ImageWidth(image);
  const int h = ImageHeight(image);
  if (w == 0 || h == 0) return;
  const std::size_t row_bytes = RowBytes(w);
  const std::size_t n = image.size();
  // Only the part of the image that lands on the screen is visited.
  const long long lx = x;
  const long long ly = y;
  const int col_begin = static_cast<int>(std::clamp<long long>(-lx, 0, w));
  const int col_end = static_cast<int>(std::clamp<long long>(kWidth - lx, 0, w));
  const int row_begin = static_cast<int>(std::clamp<long long>(-ly, 0, h));
  const int row_end = static_cast<int>(std::clamp<long long>(kHeight - ly, 0, h));
  auto& screen = platform::Screen();
  for (int r = row_begin; r < row_end; ++r) {
    const std::size_t row_start = kImageHeaderBytes + static_cast<std::size_t>(r) * row_bytes;
    if (row_start >= n) break;
    for (int col = col_begin; col < col_end; ++col) {
      const std::size_t at = row_start + static_cast<std::size_t>(col / kPixelsPerByte);
      if (at >= n) break;
      const int shift = 2 * (kPixelsPerByte - 1 - col % kPixelsPerByte);
      int c = (image[at] >> shift) & kColourMask;
      if (mode == PutMode::Invert) c = colour::kWhite - c;
      screen[static_cast<std::size_t>((y + r) * kWidth + x + col)] = static_cast<std::uint8_t>(c);
    }
  }
  platform::MarkScreenChanged();
}

}  // namespace gfx
