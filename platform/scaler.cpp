#include "platform/scaler.h"

#include <algorithm>

namespace platform::scaler {

int ShownHeight(bool aspect) { return aspect ? kAspectHeight : kScreenHeight; }

int StartScale(int usable_width, int usable_height, bool aspect) {
  const int fit =
      std::min(usable_width * 9 / 10 / kScreenWidth, usable_height * 9 / 10 / ShownHeight(aspect));
  return std::clamp(fit, 1, kLargestStartScale);
}

Layout LayoutFor(int out_width, int out_height, bool aspect) {
  Layout layout{{0, 0, kScreenWidth, kScreenHeight}, kScreenHeight};
  if (out_width <= 0 || out_height <= 0) return layout;
  const int shown_h = ShownHeight(aspect);
  Rect& dst = layout.dst;
  const int scale = std::min(out_width / kScreenWidth, out_height / shown_h);
  if (scale >= 1) {
    dst.w = kScreenWidth * scale;
    dst.h = shown_h * scale;
  } else {  // a window smaller than one screen: fit it
    const double f = std::min(static_cast<double>(out_width) / kScreenWidth,
                              static_cast<double>(out_height) / shown_h);
    dst.w = std::max(1, static_cast<int>(kScreenWidth * f));
    dst.h = std::max(1, static_cast<int>(shown_h * f));
  }
  dst.x = (out_width - dst.w) / 2;
  dst.y = (out_height - dst.h) / 2;
  // Whole multiples of 200 rows (and shrinking) the renderer scales itself; other heights
  // (the 4:3 rows) get a picture of their own height.
  if (dst.h > kScreenHeight && dst.h % kScreenHeight != 0) layout.rows = dst.h;
  return layout;
}

std::uint32_t PackArgb(Rgb8 colour) {
  return 0xFF000000u | (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) |
         std::uint32_t{colour.b};
}

bool FillRows(const ScreenPixels& screen, const std::array<Rgb8, kScreenColours>& colours, int rows,
              std::uint32_t* pixels, std::size_t pitch) {
  if (rows < kScreenHeight) return false;
  std::array<std::uint32_t, kScreenColours> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = PackArgb(colours[i]);
  auto screen_row = [&screen](int y) {
    return &screen[static_cast<std::size_t>(y) * kScreenWidth];
  };
  for (int y = 0; y < rows; ++y) {
    std::uint32_t* row = pixels + static_cast<std::size_t>(y) * pitch;
    // The picture row covers screen rows [top, bottom) in units of 1/rows.
    const long top = static_cast<long>(y) * kScreenHeight;
    const long bottom = top + kScreenHeight;
    const auto first = static_cast<int>(top / rows);
    const long boundary = static_cast<long>(first + 1) * rows;
    const std::uint8_t* src = screen_row(first);
    if (bottom <= boundary || first + 1 >= kScreenHeight) {
      for (int x = 0; x < kScreenWidth; ++x) row[x] = packed[src[x] & 3u];
      continue;
    }
    // Weight of the lower row, out of kScreenHeight.
    const auto lower = static_cast<unsigned>(bottom - boundary);
    const unsigned upper = kScreenHeight - lower;
    std::array<std::uint32_t, kScreenColours * kScreenColours> mixed{};
    for (unsigned a = 0; a < kScreenColours; ++a) {
      for (unsigned b = 0; b < kScreenColours; ++b) {
        auto mix = [&](std::uint8_t Rgb8::*channel) {
          return static_cast<std::uint8_t>(
              (colours[a].*channel * upper + colours[b].*channel * lower + kScreenHeight / 2) /
              kScreenHeight);
        };
        mixed[a * kScreenColours + b] = PackArgb({mix(&Rgb8::r), mix(&Rgb8::g), mix(&Rgb8::b)});
      }
    }
    const std::uint8_t* next = screen_row(first + 1);
    for (int x = 0; x < kScreenWidth; ++x) {
      row[x] = mixed[(src[x] & 3u) * kScreenColours + (next[x] & 3u)];
    }
  }
  return true;
}

}  // namespace platform::scaler
