// The window's scaling: the size of a new window, where the screen goes in a window of any
// size, the 4:3 rows sampled by area, and "fit": as large as the window allows, pixels sharp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

#include "platform/scaler.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::Rgb8;
namespace scaler = platform::scaler;

// Checks the arithmetic between a 320x200 screen of colour indices and a window's pixels.
// StartScale and LayoutFor only return numbers, so tables of window sizes cover them: a scale to
// open at, or a rectangle plus what has to be sampled for it. FillRows and FillSharp write packed
// colours into a buffer the caller owns, and hand-made screens cover those. Each buffer is set to
// a marker value first, so a pixel that was missed, or one that should have been left alone,
// stands out.
struct StartCase {
  const char* name;
  int usable_w, usable_h;
  bool aspect;
  int scale;
};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// case type; failures then show the case's name instead of raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartScale : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartScale, IsTheLargestThatFitsTheDesktop) {
  const StartCase& c = GetParam();
  EXPECT_EQ(scaler::StartScale(c.usable_w, c.usable_h, c.aspect), c.scale);
}

// Nine tenths of the area is divided by 320 columns and by 240 rows (200 with square pixels),
// rounded down, and the smaller result counts. 1040 rows leave 936: 936/240 gives 3, 936/200 gives
// 4. The margin applies across as well: 700 columns would hold two screens, but the 630 left hold
// one. The floor is 1, even for an area of 0x0.
INSTANTIATE_TEST_SUITE_P(Desktops, StartScale,
                         ::testing::Values(
                             // 1080 rows, nine tenths of them 972: four 240-row screens fit.
                             StartCase{"full HD, 4:3", 1920, 1040, true, 3},
                             StartCase{"full HD taller usable area, 4:3", 1920, 1080, true, 4},
                             StartCase{"full HD, square pixels", 1920, 1040, false, 4},
                             StartCase{"laptop 1366x768, 4:3", 1366, 728, true, 2},
                             StartCase{"laptop 1366x768, square", 1366, 728, false, 3},
                             StartCase{"narrow: the width decides", 700, 2000, true, 1},
                             StartCase{"4K is capped", 3840, 2160, true,
                                       scaler::kLargestStartScale},
                             StartCase{"smaller than one screen still opens", 300, 180, true, 1},
                             StartCase{"no usable area reported", 0, 0, false, 1}));

struct LayoutCase {
  const char* name;
  int out_w, out_h;
  bool aspect;
  scaler::Layout layout;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutFor : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutFor, CentresTheLargestWholeScale) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(scaler::LayoutFor(c.out_w, c.out_h, c.aspect), c.layout);
}

// After the rectangle comes the number of rows to sample. At 1920x1080 in 4:3, 1080/240 gives 4,
// so the picture is 1280x960 with margins of (1920 - 1280) / 2 = 320 and (1080 - 960) / 2 = 60;
// odd remainders round down, as 319 / 2 = 159. 960 is no multiple of 200 and has to be sampled,
// while 1200 is 6 * 200, so the plain 200 rows do. A picture one column wide would be 0.6 rows
// high and is given one.
INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutFor,
    ::testing::Values(
        LayoutCase{"4:3 exact fit: 960 rows sampled", 1280, 960, true, {{0, 0, 1280, 960}, 960}},
        LayoutCase{"square exact fit: the renderer scales 200 rows",
                   1280,
                   800,
                   false,
                   {{0, 0, 1280, 800}, 200}},
        LayoutCase{"4:3 at 5x is a whole multiple of 200 rows",
                   1600,
                   1200,
                   true,
                   {{0, 0, 1600, 1200}, 200}},
        LayoutCase{"wide window: pillarboxed", 1920, 1080, true, {{320, 60, 1280, 960}, 960}},
        LayoutCase{"tall window: letterboxed", 1000, 1000, true, {{20, 140, 960, 720}, 720}},
        LayoutCase{"one pixel short of 2x stays 1x", 639, 479, true, {{159, 119, 320, 240}, 240}},
        LayoutCase{"half a screen: shrunk to fit", 160, 120, true, {{0, 0, 160, 120}, 200}},
        LayoutCase{"half a screen wide, tall: shrunk and centred",
                   160,
                   300,
                   true,
                   {{0, 90, 160, 120}, 200}},
        LayoutCase{"a sliver still shows a pixel", 1, 1000, false, {{0, 499, 1, 1}, 200}},
        LayoutCase{"no drawable area yet", 0, 0, true, {{0, 0, 320, 200}, 200}}));

// The order matters, because the tests count on 0 being black and 3 white. Entries next to each
// other, 3 and 0 included, differ by at least 170 in some channel, so even a slight mix of two can
// be told from both.
constexpr std::array<Rgb8, platform::kScreenColours> kColours = {
    Rgb8{0, 0, 0}, Rgb8{85, 255, 255}, Rgb8{255, 85, 255}, Rgb8{255, 255, 255}};

// A screen whose row y is colour y % 4, so neighbouring rows always differ.
platform::ScreenPixels StripedScreen() {
  platform::ScreenPixels screen{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      screen[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(y % 4);
    }
  }
  return screen;
}

// The pitch is counted in pixels, not bytes, and here equals the width. After a refusal the test
// runs on, and the marker left in the buffer fails its colour checks.
std::vector<std::uint32_t> Fill(const platform::ScreenPixels& screen, int rows) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rows) * kScreenWidth, 0xDEADBEEF);
  EXPECT_TRUE(scaler::FillRows(screen, kColours, rows, pixels.data(), kScreenWidth));
  return pixels;
}

// Fits only pictures whose rows lie kScreenWidth apart, as those from Fill do; the wider ones from
// FillSharp are indexed by their own column count.
std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// Takes a row of the striped screen or a plain colour index, since both come down to the remainder
// by 4: row 199 gives entry 3, white.
std::uint32_t Pure(int row) {
  return scaler::PackArgb(kColours[static_cast<std::size_t>(row % 4)]);
}

TEST(FillRows, TwoHundredRowsAreTheScreenAsIs) {
  const auto screen = StripedScreen();
  const auto pixels = Fill(screen, kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) EXPECT_EQ(At(pixels, 7, y), Pure(y)) << y;
}

// 240 rows: every picture row is 5/6 of a screen row high, so of each six picture rows five
// lie in one screen row and one straddles two, mixed by coverage.
TEST(FillRows, FourToThreeRowsMixOnlyWhereTheyStraddle) {
  platform::ScreenPixels screen{};
  for (int x = 0; x < kScreenWidth; ++x) screen[static_cast<std::size_t>(x)] = 3;  // row 0 white
  const auto pixels = Fill(screen, scaler::kAspectHeight);
  EXPECT_EQ(At(pixels, 0, 0), Pure(3));
  // Row 1 covers the last sixth of screen row 0 (white) and the first two thirds of row 1
  // (black): one fifth white.
  EXPECT_EQ(At(pixels, 0, 1), scaler::PackArgb({51, 51, 51}));
  EXPECT_EQ(At(pixels, 319, 1), scaler::PackArgb({51, 51, 51}));
  // Row 2 runs from 10/6 to 15/6 of a screen row, so it touches screen rows 1 and 2; both are
  // black, and so is their mix.
  EXPECT_EQ(At(pixels, 0, 2), Pure(0));
}

TEST(FillRows, EveryRowIsPureOrAMixOfTwoNeighbours) {
  const auto screen = StripedScreen();
  for (const int rows : {200, scaler::kAspectHeight, 400, 480, 720, 1080, 201, 399}) {
    const auto pixels = Fill(screen, rows);
    int mixed = 0;
    for (int y = 0; y < rows; ++y) {
      const std::uint32_t p = At(pixels, 100, y);
      // These are the first and last screen rows that picture row y touches. At 240 rows, row 1
      // gives 200/240 = 0 and 399/240 = 1, a straddle. The 1 taken off keeps the lower edge out:
      // at 400 rows, row 1 ends exactly where screen row 1 begins, and 399/400 gives 0.
      const int top = static_cast<int>(static_cast<long>(y) * kScreenHeight / rows);
      const int bottom = static_cast<int>((static_cast<long>(y + 1) * kScreenHeight - 1) / rows);
      // Holds while rows is at least 200, as a picture row is then no higher than a screen row.
      // The choice between pure and mixed below relies on it.
      ASSERT_LE(bottom - top, 1) << rows << " rows, row " << y;
      if (top == bottom) {
        ASSERT_EQ(p, Pure(top)) << rows << " rows, row " << y;
      } else {
        ++mixed;
        ASSERT_NE(p, Pure(top)) << rows << " rows, row " << y;
        ASSERT_NE(p, Pure(bottom)) << rows << " rows, row " << y;
      }
      ASSERT_EQ(At(pixels, 0, y), p) << "rows are uniform across";
    }
    // A row straddles wherever a screen row boundary falls inside it.
    EXPECT_EQ(mixed == 0, rows % kScreenHeight == 0) << rows << " rows";
    EXPECT_EQ(At(pixels, 5, rows - 1), Pure(kScreenHeight - 1)) << rows << " rows: last row";
  }
}

TEST(FillRows, HonoursThePitchAndRefusesTooFewRows) {
  const auto screen = StripedScreen();
  // Each row has 16 spare pixels after it: offset 319 is the last to be written, and offset 320
  // must keep the marker.
  const std::size_t pitch = kScreenWidth + 16;
  std::vector<std::uint32_t> pixels(pitch * 240, 0xDEADBEEF);
  ASSERT_TRUE(scaler::FillRows(screen, kColours, 240, pixels.data(), pitch));
  EXPECT_EQ(pixels[pitch * 239 + kScreenWidth - 1], Pure(kScreenHeight - 1));
  EXPECT_EQ(pixels[pitch * 239 + kScreenWidth], 0xDEADBEEFu) << "padding untouched";

  // Below 200 rows a picture row would be higher than a screen row. The call has to refuse before
  // it writes anything, so the set of values found afterwards holds just one.
  std::vector<std::uint32_t> small(static_cast<std::size_t>(kScreenWidth) * 199, 0xDEADBEEF);
  EXPECT_FALSE(scaler::FillRows(screen, kColours, 199, small.data(), kScreenWidth));
  EXPECT_EQ(std::set<std::uint32_t>(small.begin(), small.end()).size(), 1u);
}

struct FitCase {
  const char* name;
  int out_w, out_h;
  bool aspect;
  scaler::Layout layout;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class LayoutForFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LayoutForFit, FillsAsFarAsTheProportionsAllow) {
  const FitCase& c = GetParam();
  EXPECT_EQ(scaler::LayoutFor(c.out_w, c.out_h, c.aspect, scaler::Scaling::kFit), c.layout);
}

// The tighter side decides. At 1920x1080 the height does: 1080 * 4 / 3 = 1440 columns with margins
// of 240, or 1080 * 320 / 200 = 1728 with square pixels. At 1000x2000 the width does: 750 rows,
// with 625 above. The last two numbers are the rows and columns to sample; they are left at their
// defaults where none are needed, as at 1600x1200, five times across and six down.
INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutForFit,
    ::testing::Values(
        FitCase{"projector 1920x1080, 4:3", 1920, 1080, true, {{240, 0, 1440, 1080}, 1080, 1440}},
        FitCase{
            "projector 1920x1080, square", 1920, 1080, false, {{96, 0, 1728, 1080}, 1080, 1728}},
        FitCase{"a 4:3 screen is filled", 1024, 768, true, {{0, 0, 1024, 768}, 768, 1024}},
        FitCase{"laptop 1366x768, 4:3", 1366, 768, true, {{171, 0, 1024, 768}, 768, 1024}},
        FitCase{"tall window: letterboxed", 1000, 2000, true, {{0, 625, 1000, 750}, 750, 1000}},
        FitCase{"whole multiples are the renderer's", 1600, 1200, true, {{0, 0, 1600, 1200}}},
        FitCase{"square 5x: the renderer's", 1700, 1000, false, {{50, 0, 1600, 1000}}},
        FitCase{
            "smaller than a screen: the renderer shrinks it", 160, 120, true, {{0, 0, 160, 120}}},
        FitCase{"no drawable area yet", 0, 0, true, {{0, 0, 320, 200}}}));

std::vector<std::uint32_t> FillSharp(const platform::ScreenPixels& screen, int columns, int rows) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(columns) * rows, 0xDEADBEEF);
  EXPECT_TRUE(scaler::FillSharp(screen, kColours, columns, rows, pixels.data(),
                                static_cast<std::size_t>(columns)));
  return pixels;
}

// At whole multiples nothing is mixed: every screen pixel is a block of its colour.
TEST(FillSharp, WholeMultiplesAreBlocks) {
  platform::ScreenPixels screen{};
  for (std::size_t i = 0; i < screen.size(); ++i)
    screen[i] = static_cast<std::uint8_t>(i * 7 % 5 % 4);
  const auto pixels = FillSharp(screen, 640, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 640; ++x) {
      // With two columns and three rows to a screen pixel, whole-number division finds the source:
      // picture pixel (5, 4) comes from screen column 2, row 1.
      const std::uint8_t index = screen[static_cast<std::size_t>(y / 3 * kScreenWidth + x / 2)];
      ASSERT_EQ(pixels[static_cast<std::size_t>(y * 640 + x)], scaler::PackArgb(kColours[index]))
          << x << "," << y;
    }
  }
}

// One white pixel at 1440x1080 (4.5 columns and 5.4 rows each): enlarged 5x6 and shrunk, it is
// a 4x5 block of white with one mixed column and one mixed row beside it, black beyond.
TEST(FillSharp, OnePixelIsABlockWithOneMixedEdge) {
  platform::ScreenPixels screen{};
  screen[0] = 3;
  // Enlarged, the screen is 1600x1200, so each picture pixel steps 10/9 of an enlarged one. Column
  // 4 is centred at 4.5 * 10/9 = 5.0, right on the white edge, and half of 255 rounds to 128. Row
  // 5 is centred at 5.5 * 10/9 = 6.11, between the enlarged centres 5.5 (white) and 6.5 (black).
  const auto pixels = FillSharp(screen, 1440, 1080);
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 1440 + x)]; };
  const std::uint32_t white = scaler::PackArgb(kColours[3]), black = scaler::PackArgb(kColours[0]);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(x, y), white) << x << "," << y;
    // Column 4's centre lies halfway between the enlarged pixels either side of the edge.
    EXPECT_EQ(at(4, y), scaler::PackArgb({128, 128, 128})) << y;
  }
  // Row 5's centre lies 0.61 of the way to the black row: 100/256 white.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(at(x, 5), scaler::PackArgb({100, 100, 100})) << x;
  // In the corner both shares multiply: 0.5 * 0.39 * 255 is about 50.
  EXPECT_EQ(at(4, 5), scaler::PackArgb({50, 50, 50}));
  int lit = 0;
  // Counting whatever is not black catches stray light anywhere in the picture, not just beside
  // the block.
  for (const std::uint32_t p : pixels) lit += p != black;
  EXPECT_EQ(lit, 4 * 5 + 5 + 4 + 1);
}

// At twice the screen and more, each column shows one screen column, or on a boundary mixes the
// two there; every screen column keeps at least as many pure columns as the whole scale less one.
TEST(FillSharp, ColumnsArePureOrMixTwoNeighbours) {
  platform::ScreenPixels screen{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      screen[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(x % 4);
    }
  }
  for (const int columns : {1440, 1728, 1024, 1000, 641, 2880}) {
    const auto pixels = FillSharp(screen, columns, 200);
    std::vector<int> pure(kScreenWidth, 0);
    int last = 0;
    for (int x = 0; x < columns; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(x)];
      int shows = -1;
      // The colours repeat every four columns, so at most one of these three candidates matches.
      // If a screen column were missing, a later colour would match last - 1 and fail as going
      // back, or last would end short of 319.
      for (int sx = std::max(0, last - 1); sx <= std::min(kScreenWidth - 1, last + 1); ++sx) {
        if (p == scaler::PackArgb(kColours[static_cast<std::size_t>(sx % 4)])) shows = sx;
      }
      if (shows >= 0) {
        ASSERT_GE(shows, last) << columns << " columns: column " << x << " goes back";
        last = shows;
        ++pure[static_cast<std::size_t>(shows)];
      }
      ASSERT_EQ(pixels[static_cast<std::size_t>(199 * columns + x)], p) << "columns are uniform";
    }
    EXPECT_EQ(last, kScreenWidth - 1) << columns << " columns";
    // 1440 / 320 is 4 in whole numbers, so each screen column needs 3 pure ones; 641 gives 2 and
    // needs 1.
    const int least = std::max(1, columns / kScreenWidth - 1);
    EXPECT_GE(*std::min_element(pure.begin(), pure.end()), least) << columns << " columns";
  }
}

TEST(FillSharp, HonoursThePitchAndRefusesAnEmptyPicture) {
  const auto screen = StripedScreen();
  const std::size_t pitch = 1440 + 8;
  std::vector<std::uint32_t> pixels(pitch * 1080, 0xDEADBEEF);
  ASSERT_TRUE(scaler::FillSharp(screen, kColours, 1440, 1080, pixels.data(), pitch));
  EXPECT_EQ(pixels[pitch * 1079 + 1439], Pure(kScreenHeight - 1));
  EXPECT_EQ(pixels[pitch * 1079 + 1440], 0xDEADBEEFu) << "padding untouched";
  // Room for one pixel is enough, because a refused call must not write at all.
  std::uint32_t one = 0xDEADBEEF;
  EXPECT_FALSE(scaler::FillSharp(screen, kColours, 0, 1080, &one, 1));
  EXPECT_FALSE(scaler::FillSharp(screen, kColours, 1440, 0, &one, 1));
  EXPECT_EQ(one, 0xDEADBEEFu);
}

}  // namespace
