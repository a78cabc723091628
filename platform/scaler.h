// How the 320x200 screen fills a window: whole-number scaling, optionally in the 4:3 proportions
// of the monitors the programs were drawn for, and the rows of such a picture sampled by area; or
// "fit", which fills the window as far as the proportions allow, with sharp edges. Pure
// arithmetic on sizes and pixels, so it can be tested without a window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/video.h"

namespace platform::scaler {

inline constexpr int kAspectHeight = 240;     // 320x200 shown in the proportions of 320x240
inline constexpr int kLargestStartScale = 4;  // a new window is at most 4x the screen

// The height the screen is shown at before scaling: 240 with 4:3 aspect, else 200.
int ShownHeight(bool aspect);

// The scale of a new window: the largest whole number up to kLargestStartScale at which the
// window fits in nine tenths of the desktop's usable area (room for the frame), at least 1.
int StartScale(int usable_width, int usable_height, bool aspect);

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where the screen goes in the window's drawable area, and the size of the picture handed to the
// renderer: 320x200 when the renderer can scale the screen itself (whole multiples, or
// shrinking); in whole-number scaling with 4:3, 320 columns and as many rows as the screen is
// shown high; in "fit" scaling, as large as it is shown.
struct Layout {
  Rect dst;
  int rows = kScreenHeight;
  int columns = kScreenWidth;
  friend bool operator==(const Layout&, const Layout&) = default;
};

enum class Scaling {
  kWhole,  // the largest whole multiple that fits
  kFit,    // as large as fits
};

// Whole: the largest whole-number scale that fits, centred; a drawable area smaller than one
// screen gets the screen shrunk to fit. Fit: the largest size of the screen's proportions that
// fits, centred. An empty area gives the screen at 1x in the corner.
Layout LayoutFor(int out_width, int out_height, bool aspect, Scaling scaling = Scaling::kWhole);

// 0xAARRGGBB, opaque.
std::uint32_t PackArgb(Rgb8 colour);

// Fills `rows` rows of kScreenWidth pixels (0xAARRGGBB, each row `pitch` pixels apart) from the
// screen. Each picture row takes the screen row it lies in; a picture row that straddles two
// screen rows mixes their colours by how much of each it covers, so the rows stay sharp and
// even at any height. Needs rows >= kScreenHeight (fewer rows are the renderer's to shrink);
// returns false and writes nothing otherwise.
bool FillRows(const ScreenPixels& screen, const std::array<Rgb8, kScreenColours>& colours, int rows,
              std::uint32_t* pixels, std::size_t pitch);

// Fills a picture of `columns` x `rows` pixels (each row `pitch` pixels apart) from the screen
// as "fit" shows it: each screen pixel is enlarged by whole numbers to the next whole multiple of
// the picture's size (nearest neighbour, every pixel the same size), which is then shrunk
// smoothly to the picture's size. Pixels stay sharp squares; only the picture pixels on a
// boundary between two screen pixels mix their colours. Needs a picture of at least one pixel;
// returns false and writes nothing otherwise.
bool FillSharp(const ScreenPixels& screen, const std::array<Rgb8, kScreenColours>& colours,
               int columns, int rows, std::uint32_t* pixels, std::size_t pitch);

}  // namespace platform::scaler
