#include "platform/scaler.h"

#include <algorithm>
#include <vector>

namespace platform::scaler {

int ShownHeight(bool aspect) { return aspect ? kAspectHeight : kScreenHeight; }

int StartScale(int usable_width, int usable_height, bool aspect) {
  const int fit =
      std::min(usable_width * 9 / 10 / kScreenWidth, usable_height * 9 / 10 / ShownHeight(aspect));
  return std::clamp(fit, 1, kLargestStartScale);
}

namespace {

// The largest size of the screen's shown proportions in the area, centred.
Layout FitLayout(int out_width, int out_height, int shown_h) {
  Layout layout;
  Rect& dst = layout.dst;
  // Compared as products, so equal proportions give the exact size.
  const long by_width = static_cast<long>(out_width) * shown_h;
  const long by_height = static_cast<long>(out_height) * kScreenWidth;
  if (by_width <= by_height) {
    dst.w = out_width;
    dst.h = static_cast<int>((by_width + kScreenWidth / 2) / kScreenWidth);
  } else {
    dst.h = out_height;
    dst.w = static_cast<int>((by_height + shown_h / 2) / shown_h);
  }
  dst.w = std::max(1, dst.w);
  dst.h = std::max(1, dst.h);
  dst.x = (out_width - dst.w) / 2;
  dst.y = (out_height - dst.h) / 2;
  // Whole multiples of the screen (or shrinking in both directions) the renderer scales itself.
  const bool whole = dst.w % kScreenWidth == 0 && dst.h % kScreenHeight == 0;
  if (!whole && !(dst.w < kScreenWidth && dst.h < kScreenHeight)) {
    layout.columns = dst.w;
    layout.rows = dst.h;
  }
  return layout;
}

}  // namespace

Layout LayoutFor(int out_width, int out_height, bool aspect, Scaling scaling) {
  Layout layout{{0, 0, kScreenWidth, kScreenHeight}, kScreenHeight};
  if (out_width <= 0 || out_height <= 0) return layout;
  const int shown_h = ShownHeight(aspect);
  if (scaling == Scaling::kFit) return FitLayout(out_width, out_height, shown_h);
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

namespace {

constexpr unsigned kWeightOne = 256;  // mixing weights are in 256ths

// Where one picture pixel of an axis takes its colour: the screen pixel `first`, mixed with the
// next one by `weight` (256ths) on a boundary.
struct Tap {
  int first = 0;
  unsigned weight = 0;
};

// The taps of an axis of `size` picture pixels from `screen_size` screen pixels: enlarged by the
// whole number `k` to the first multiple at least as large, then shrunk linearly, each picture
// pixel's centre sampling between the two enlarged pixels around it.
std::vector<Tap> Taps(int size, int screen_size) {
  std::vector<Tap> taps(static_cast<std::size_t>(size));
  const long k = std::max(1L, (static_cast<long>(size) + screen_size - 1) / screen_size);
  const long enlarged = k * screen_size;
  for (int n = 0; n < size; ++n) {
    // The centre in enlarged pixels, less half a pixel: ((2n + 1) * enlarged / size - 1) / 2,
    // kept as the fraction num / den.
    const long num = (2L * n + 1) * enlarged - size;
    const long den = 2L * size;
    Tap& tap = taps[static_cast<std::size_t>(n)];
    if (num <= 0) continue;  // left of the first pixel's centre: that pixel alone
    const long at = num / den;
    const long next = std::min(at + 1, enlarged - 1);
    tap.first = static_cast<int>(at / k);
    if (next / k != at / k) {
      tap.weight = static_cast<unsigned>(((num % den) * kWeightOne + den / 2) / den);
    }
  }
  return taps;
}

}  // namespace

bool FillSharp(const ScreenPixels& screen, const std::array<Rgb8, kScreenColours>& colours,
               int columns, int rows, std::uint32_t* pixels, std::size_t pitch) {
  if (columns < 1 || rows < 1) return false;
  const std::vector<Tap> across = Taps(columns, kScreenWidth);
  const std::vector<Tap> down = Taps(rows, kScreenHeight);
  std::array<std::uint32_t, kScreenColours> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = PackArgb(colours[i]);
  auto at = [&screen](int x, int y) {
    return screen[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] & 3u;
  };
  for (int y = 0; y < rows; ++y) {
    const Tap& v = down[static_cast<std::size_t>(y)];
    const int below = std::min(v.first + 1, kScreenHeight - 1);
    std::uint32_t* row = pixels + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < columns; ++x) {
      const Tap& h = across[static_cast<std::size_t>(x)];
      if (h.weight == 0 && v.weight == 0) {  // inside a screen pixel: the usual case
        row[x] = packed[at(h.first, v.first)];
        continue;
      }
      const int right = std::min(h.first + 1, kScreenWidth - 1);
      const Rgb8 c00 = colours[at(h.first, v.first)], c01 = colours[at(right, v.first)];
      const Rgb8 c10 = colours[at(h.first, below)], c11 = colours[at(right, below)];
      auto mix = [&](std::uint8_t Rgb8::*channel) {
        const unsigned top = c00.*channel * (kWeightOne - h.weight) + c01.*channel * h.weight;
        const unsigned bottom = c10.*channel * (kWeightOne - h.weight) + c11.*channel * h.weight;
        const unsigned both = top * (kWeightOne - v.weight) + bottom * v.weight;
        return static_cast<std::uint8_t>((both + kWeightOne * kWeightOne / 2) /
                                         (kWeightOne * kWeightOne));
      };
      row[x] = PackArgb({mix(&Rgb8::r), mix(&Rgb8::g), mix(&Rgb8::b)});
    }
  }
  return true;
}

}  // namespace platform::scaler
