#include "toolkit/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"
#include "toolkit/font8x8.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;
using testing_support::Pixel;

void Clear(int colour) { platform::Screen().fill(static_cast<std::uint8_t>(colour)); }

// Every pixel whose colour differs from the background.
std::set<std::pair<int, int>> Drawn(int background) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (Pixel(x, y) != background) out.insert({x, y});
    }
  }
  return out;
}

struct Box {
  int x1, y1, x2, y2;
};
Box Bounds(const std::set<std::pair<int, int>>& pixels) {
  Box b{kScreenWidth, kScreenHeight, -1, -1};
  for (auto [x, y] : pixels) {
    b.x1 = std::min(b.x1, x);
    b.y1 = std::min(b.y1, y);
    b.x2 = std::max(b.x2, x);
    b.y2 = std::max(b.y2, y);
  }
  return b;
}

// A picture of '#' (set) and '.' (not set), row by row, compared with the screen at (x, y).
std::string Picture(int x, int y, int w, int h, int colour) {
  std::string out;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) out += Pixel(x + c, y + r) == colour ? '#' : '.';
    out += '\n';
  }
  return out;
}

// The layer keeps its state between tests; every test starts from the defaults.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear(0);
    gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
    gfx::SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
    gfx::SetDrawColour(3);
    gfx::SetFillColour(3);
  }
};

TEST_F(GraphicsTest, BarsAndFramesIncludeBothCorners) {
  gfx::SetFillColour(2);
  gfx::FillBar(10, 20, 12, 22);
  EXPECT_EQ(Drawn(0).size(), 9u);
  EXPECT_EQ(Bounds(Drawn(0)).x1, 10);
  EXPECT_EQ(Bounds(Drawn(0)).y2, 22);

  // Corners given the other way round describe the same rectangle.
  Clear(0);
  gfx::FillBar(12, 22, 10, 20);
  EXPECT_EQ(Drawn(0).size(), 9u);

  Clear(0);
  gfx::SetFillColour(2);
  gfx::SetDrawColour(1);
  gfx::FramedBar(100, 50, 104, 53);
  EXPECT_EQ(Picture(99, 49, 7, 6, 1),
            ".......\n"
            ".#####.\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#####.\n"
            ".......\n");
  EXPECT_EQ(Picture(99, 49, 7, 6, 2),
            ".......\n"
            ".......\n"
            "..###..\n"
            "..###..\n"
            ".......\n"
            ".......\n");

  Clear(0);
  gfx::SetDrawColour(3);
  gfx::DrawFrame(0, 0, 319, 199);
  EXPECT_EQ(Drawn(0).size(), static_cast<std::size_t>(2 * 320 + 2 * 198));
  EXPECT_EQ(Pixel(319, 199), 3);
  EXPECT_EQ(Pixel(1, 1), 0);
}

TEST_F(GraphicsTest, LinesIncludeBothEnds) {
  // Each pixel is the nearest to the ideal line; no ties on this slope.
  const std::string line =
      "..........\n"
      "..##......\n"
      "....###...\n"
      ".......##.\n"
      "..........\n";
  gfx::DrawLine(2, 1, 8, 3);
  EXPECT_EQ(Picture(0, 0, 10, 5, 3), line);
  Clear(0);
  gfx::DrawLine(8, 3, 2, 1);
  EXPECT_EQ(Picture(0, 0, 10, 5, 3), line);
  // Steep, backwards: one pixel per row, both ends included.
  Clear(0);
  gfx::DrawLine(9, 40, 7, 10);
  EXPECT_EQ(Drawn(0).size(), 31u);
  EXPECT_EQ(Pixel(7, 10), 3);
  EXPECT_EQ(Pixel(9, 40), 3);

  Clear(0);
  gfx::DrawLine(5, 5, 5, 5);
  EXPECT_EQ(Drawn(0), (std::set<std::pair<int, int>>{{5, 5}}));
}

// Every operation drawn across each edge and far off the screen: only on-screen pixels
// change (AddressSanitizer watches the buffer), and the on-screen part is complete.
TEST_F(GraphicsTest, EverythingIsClippedAtEachEdge) {
  gfx::FillBar(-10, -10, 5, 5);
  EXPECT_EQ(Drawn(0).size(), 36u);
  Clear(0);
  gfx::FillBar(310, 190, 400, 300);
  EXPECT_EQ(Drawn(0).size(), 100u);
  Clear(0);
  gfx::FillBar(-100, -100, -1, 300);
  gfx::FillBar(320, -100, 500, 300);
  EXPECT_TRUE(Drawn(0).empty());

  Clear(0);
  gfx::DrawLine(-50, 100, 400, 100);
  EXPECT_EQ(Drawn(0).size(), 320u);
  Clear(0);
  gfx::DrawLine(160, -1000, 160, 1000);
  EXPECT_EQ(Drawn(0).size(), 200u);
  Clear(0);
  gfx::DrawLine(-1000000, -5, 1000000, -5);
  gfx::DrawFrame(-20, -20, 340, 220);
  EXPECT_TRUE(Drawn(0).empty());

  Clear(0);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {319, 0}, {0, 199}, {319, 199}}) {
    gfx::DrawCircle(x, y, 40);
    gfx::PutPixel(x - 1, y - 1, 2);
    gfx::PutPixel(x + 1, y + 1, 2);
    gfx::DrawText(x - 4, y - 4, "W");
    gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, 7);
    gfx::DrawText(x - 20, y - 6, "Wg");
    gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Vertical, 1);
    gfx::DrawText(x - 4, y - 12, "Wg");
    gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  }
  EXPECT_EQ(Pixel(40, 0), 3);  // the circles' rightmost point at the top left
  EXPECT_EQ(gfx::GetPixel(-1, 0), 0);
  EXPECT_EQ(gfx::GetPixel(320, 199), 0);
}

TEST_F(GraphicsTest, CircleIsSymmetricAndCorrectedForTallPixels) {
  for (int r : {1, 5, 30, 90}) {
    SCOPED_TRACE(r);
    Clear(0);
    gfx::DrawCircle(160, 100, r);
    const auto pixels = Drawn(0);
    for (auto [x, y] : pixels) {
      EXPECT_TRUE(pixels.count({320 - x, y}));
      EXPECT_TRUE(pixels.count({x, 200 - y}));
      // An unbroken outline: every pixel touches another.
      bool touches = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx || dy) && pixels.count({x + dx, y + dy})) touches = true;
        }
      }
      EXPECT_TRUE(touches);
    }
    const Box b = Bounds(pixels);
    EXPECT_EQ(b.x1, 160 - r);
    EXPECT_EQ(b.x2, 160 + r);
    // Pixels of 320x200 on a 4:3 screen are 6/5 as tall as wide.
    const int ry = (r * 5 * 2 + 6) / 12;
    EXPECT_EQ(b.y1, 100 - ry);
    EXPECT_EQ(b.y2, 100 + ry);
  }
  Clear(0);
  gfx::DrawCircle(10, 10, 0);
  EXPECT_EQ(Drawn(0), (std::set<std::pair<int, int>>{{10, 10}}));
}

TEST_F(GraphicsTest, SavedImagesRoundTripWithInvertAndClipping) {
  // A 7x3 pattern: the width is no multiple of four pixels per byte.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) gfx::PutPixel(10 + x, 20 + y, (x + y) % 4);
  }
  const std::uint16_t size = gfx::ImageBytes(10, 20, 16, 22);
  ASSERT_EQ(size, gfx::kImageHeaderBytes + 2 * 3);
  std::vector<std::uint8_t> image(size);
  gfx::SaveImage(10, 20, 16, 22, image);
  EXPECT_EQ(image[0], 7);
  EXPECT_EQ(image[1], 0);
  EXPECT_EQ(image[2], 3);
  EXPECT_EQ(image[3], 0);
  EXPECT_EQ(image[4], 0b00011011);  // colours 0 1 2 3, leftmost in the high bits
  EXPECT_EQ(image[5], 0b00011000);  // 0 1 2, then padding
  EXPECT_EQ(gfx::ImageWidth(image), 7);
  EXPECT_EQ(gfx::ImageHeight(image), 3);

  gfx::DrawImage(100, 100, image, gfx::PutMode::Copy);
  gfx::DrawImage(200, 100, image, gfx::PutMode::Invert);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(Pixel(100 + x, 100 + y), (x + y) % 4);
      EXPECT_EQ(Pixel(200 + x, 100 + y), 3 - (x + y) % 4);
    }
  }
  // Only the image's own width is drawn: the padding pixel leaves the screen alone.
  EXPECT_EQ(Pixel(107, 100), 0);

  // Partly off each edge: the part on the screen lands where it belongs.
  Clear(0);
  gfx::DrawImage(-3, -1, image, gfx::PutMode::Copy);
  gfx::DrawImage(316, 198, image, gfx::PutMode::Copy);
  EXPECT_EQ(Pixel(0, 0), (3 + 1) % 4);
  EXPECT_EQ(Pixel(3, 1), (6 + 2) % 4);
  EXPECT_EQ(Pixel(319, 199), (3 + 1) % 4);
  gfx::DrawImage(-100000, 100, image, gfx::PutMode::Copy);
  gfx::DrawImage(100, 100000, image, gfx::PutMode::Copy);

  // The whole screen fits a 16-bit size; a larger rectangle does not.
  EXPECT_EQ(gfx::ImageBytes(0, 0, 319, 199), gfx::kImageHeaderBytes + 80 * 200);
  EXPECT_EQ(gfx::ImageBytes(0, 0, 1999, 999), 0);
}

TEST_F(GraphicsTest, SaveImageNeverWritesPastItsBuffer) {
  gfx::SetFillColour(3);
  gfx::FillBar(0, 0, 319, 199);
  std::vector<std::uint8_t> store(20, 0xAA);
  // The rectangle needs 4 + 3 * 10 bytes; the buffer holds 10, the rest must stay untouched.
  gfx::SaveImage(0, 0, 11, 9, std::span<std::uint8_t>(store).first(10));
  EXPECT_EQ(store[4], 0xFF);
  EXPECT_EQ(store[9], 0xFF);
  EXPECT_EQ(store[10], 0xAA);
  // Pixels off the screen are saved as colour 0.
  std::vector<std::uint8_t> edge(gfx::ImageBytes(318, 0, 321, 0));
  gfx::SaveImage(318, 0, 321, 0, edge);
  EXPECT_EQ(edge[4], 0b11110000);
}

TEST_F(GraphicsTest, ShortOrGarbageImagesDrawOnlyWhatTheyHold) {
  auto exact = [](std::vector<std::uint8_t> bytes) {
    // An allocation of exactly the block's size, so that any read past it is caught.
    auto block = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    return std::pair{std::move(block), bytes.size()};
  };
  {
    auto [block, n] = exact({7, 0});
    gfx::DrawImage(0, 0, std::span<const std::uint8_t>(block.get(), n), gfx::PutMode::Copy);
    EXPECT_TRUE(Drawn(0).empty());
    EXPECT_EQ(gfx::ImageWidth(std::span<const std::uint8_t>(block.get(), n)), 0);
  }
  {
    // Claims 8x100 pixels, holds one row and a half.
    auto [block, n] = exact({8, 0, 100, 0, 0xFF, 0xFF, 0x55});
    gfx::DrawImage(10, 10, std::span<const std::uint8_t>(block.get(), n), gfx::PutMode::Copy);
    const auto pixels = Drawn(0);
    EXPECT_EQ(pixels.size(), 12u);
    EXPECT_EQ(Pixel(17, 10), 3);
    EXPECT_EQ(Pixel(13, 11), 1);
    EXPECT_EQ(Pixel(14, 11), 0);
  }
  {
    Clear(0);
    auto [block, n] = exact({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    gfx::DrawImage(-5, -5, std::span<const std::uint8_t>(block.get(), n), gfx::PutMode::Invert);
    gfx::DrawImage(0, 0, std::span<const std::uint8_t>(block.get(), n), gfx::PutMode::Copy);
    EXPECT_EQ(Drawn(0).size(), 16u);  // four bytes of four pixels, all in the first row
  }
}

TEST_F(GraphicsTest, EightByEightGlyphPixels) {
  gfx::SetFillColour(1);
  gfx::FillBar(0, 0, 40, 20);
  gfx::SetDrawColour(2);
  gfx::DrawText(10, 5, "A");
  EXPECT_EQ(Picture(10, 5, 8, 8, 2),
            "..###...\n"
            ".##.##..\n"
            "##...##.\n"
            "#######.\n"
            "##...##.\n"
            "##...##.\n"
            "##...##.\n"
            "........\n");
  // Only the glyph's pixels change: the background stays.
  EXPECT_EQ(Pixel(10, 5), 1);
  EXPECT_EQ(Pixel(17, 12), 1);
  EXPECT_EQ(gfx::TextPixelWidth("Score"), 40);
  EXPECT_EQ(gfx::TextPixelHeight("Score"), 8);

  // The glyphs the programs draw beyond plain ASCII are all present.
  for (int code : {4, 7, 24, 25, 26, 27, 127, 128}) {
    SCOPED_TRACE(code);
    const auto& g = gfx::kFont8x8[static_cast<std::size_t>(code)];
    EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](std::uint8_t row) { return row != 0; }));
  }
  // The up arrow points up: its narrow top row is above its wide one.
  EXPECT_EQ(gfx::kFont8x8[24][0], 0x18);
  EXPECT_EQ(gfx::kFont8x8[24][2], 0x7E);
}

TEST_F(GraphicsTest, VerticalTextReadsUpwardsAndStandsLeftOfX) {
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Vertical, 1);
  gfx::DrawText(58, 60, "AL");
  // "A" turned counter-clockwise: its top row is the left column, its left the bottom row;
  // the first character is the lower one.
  EXPECT_EQ(Picture(50, 68, 8, 8, 3),
            "........\n"
            "..#####.\n"
            ".######.\n"
            "##.#....\n"
            "#..#....\n"
            "##.#....\n"
            ".######.\n"
            "..#####.\n");
  const Box b = Bounds(Drawn(0));
  EXPECT_GE(b.x1, 50);
  EXPECT_LE(b.x2, 57);  // the turned box is x - 8 .. x - 1
  EXPECT_GE(b.y1, 60);
  EXPECT_LE(b.y2, 75);
  EXPECT_EQ(gfx::TextPixelWidth("AL"), 16);
  EXPECT_EQ(gfx::TextPixelHeight("AL"), 8);
}

TEST_F(GraphicsTest, CentreAlignmentCentresTheTextBox) {
  gfx::SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Centre);
  gfx::DrawText(100, 50, "AAAA");
  // The box of four 8x8 cells, 32 by 8, centred on (100, 50).
  gfx::SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
  const std::string centred = Picture(84, 46, 32, 8, 3);
  Clear(0);
  gfx::DrawText(84, 46, "AAAA");
  EXPECT_EQ(Picture(84, 46, 32, 8, 3), centred);
  EXPECT_FALSE(Drawn(0).empty());

  // The stroked font too: its drawn pixels sit around the given point.
  Clear(0);
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, 7);
  gfx::SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Centre);
  gfx::DrawText(160, 100, "HOH");
  const Box b = Bounds(Drawn(0));
  EXPECT_LE(std::abs((b.x1 + b.x2) - 320), 4);
  EXPECT_LT(b.y1, 100);
  EXPECT_GT(b.y2, 100);
}

TEST_F(GraphicsTest, SmallFontFitsItsStripAtTitleAndHeadingSizes) {
  std::string all;
  for (int c = 32; c <= 126; ++c) all += static_cast<char>(c);
  struct Case {
    int size;
    int caps_min, caps_max;  // rows of a capital H
    int strip;               // rows a line with descenders may use
  };
  for (const Case& k : {Case{4, 6, 7, 10}, Case{7, 12, 13, 17}}) {
    SCOPED_TRACE(k.size);
    gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, k.size);
    EXPECT_LE(gfx::TextPixelHeight(all), k.strip);

    Clear(0);
    gfx::DrawText(4, 100, "H");
    const Box h = Bounds(Drawn(0));
    EXPECT_EQ(h.y1, 100);  // top aligned: the capitals start at y
    EXPECT_GE(h.y2 - h.y1 + 1, k.caps_min);
    EXPECT_LE(h.y2 - h.y1 + 1, k.caps_max);

    // Each glyph in turn stays inside the strip and inside its own advance.
    for (char c : all) {
      Clear(0);
      const std::string one(1, c);
      gfx::DrawText(100, 100, one);
      const auto pixels = Drawn(0);
      if (pixels.empty()) continue;
      const Box b = Bounds(pixels);
      EXPECT_GE(b.y1, 100) << c;
      EXPECT_LT(b.y2, 100 + gfx::TextPixelHeight(one)) << c;
      EXPECT_GE(b.x1, 100) << c;
      EXPECT_LT(b.x2, 100 + std::max(gfx::TextPixelWidth(one), 1) + 1) << c;
    }
    // Descenders go below the capitals' baseline.
    Clear(0);
    gfx::DrawText(4, 100, "g");
    EXPECT_GT(Bounds(Drawn(0)).y2, h.y2);
  }
  // The board's title texts fit where they are drawn: the bonus label before the diamonds
  // at x 98, the rights line on the screen.
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, 4);
  EXPECT_LE(22 + gfx::TextPixelWidth("Bonus Points"), 98);
  EXPECT_LE(22 + gfx::TextPixelWidth("(c) 1990 Quimbaly Software. All rights reserved."), 320);
}

TEST(GraphicsStartTest, StartResetsTheStateAndReportsFailure) {
  testing_support::ScratchDir dir;
  auto headless = testing_support::MakeScriptedBackend(dir.path(), "");
  ASSERT_TRUE(headless);
  platform::SetActiveBackend(headless.get());
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Vertical, 7);
  gfx::SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Centre);
  EXPECT_EQ(gfx::StartGraphics(), gfx::kGraphicsOk);
  EXPECT_EQ(gfx::GraphicsStatus(), gfx::kGraphicsOk);
  // Back to the 8x8 font, horizontal, left and top.
  EXPECT_EQ(gfx::TextPixelWidth("ab"), 16);
  gfx::DrawText(0, 0, "\xDB");  // the full block
  EXPECT_EQ(Pixel(0, 0), gfx::DrawColour());
  EXPECT_EQ(Pixel(7, 7), gfx::DrawColour());
  gfx::EndGraphics();

  testing_support::NoDisplayBackend failing;
  platform::SetActiveBackend(&failing);
  const int status = gfx::StartGraphics();
  EXPECT_NE(status, gfx::kGraphicsOk);
  EXPECT_EQ(gfx::GraphicsStatus(), status);
  EXPECT_EQ(gfx::GraphicsErrorText(status), "No display available");
  platform::SetActiveBackend(nullptr);
}

}  // namespace
