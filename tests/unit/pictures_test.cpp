// The stored pictures: bundle reading, the title picture decoder and encoder, and the built
// program disk pictures against the board layout the game relies on.
#include "toolkit/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/editor_frame.h"
#include "game/board_layout.h"
#include "game/title_board.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/run_program.h"
#include "toolkit/graphics.h"
#include "toolkit/pcx.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;

// The screen is stored line by line, one element per pixel. Nothing is checked here: an x of kW
// would silently read the first pixel of the next line, so callers keep both coordinates in range.
int Pixel(int x, int y) { return platform::Screen()[static_cast<std::size_t>(y * kW + x)]; }

// Runs the test in a scratch folder as the working directory (the program disk).
class PicturesTest : public ::testing::Test {
 protected:
  // The old working directory is noted before the change, or TearDown would have nothing to go
  // back to. The screen is global and outlives a test, so it is cleared here to keep one test's
  // picture out of the next.
  void SetUp() override {
    old_cwd_ = fs::current_path();
    fs::current_path(dir_.path());
    platform::Screen().fill(0);
  }
  // Runs before the fixture's members are destroyed, so the process has already left the scratch
  // folder when dir_ goes away.
  void TearDown() override { fs::current_path(old_cwd_); }

  ScratchDir dir_;
  fs::path old_cwd_;
};

// Takes ints so that values from 0x80 up can be written plainly; the cast keeps the bit pattern
// even where char is signed.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

std::vector<std::uint8_t> Bytes8(std::initializer_list<int> values) {
  std::vector<std::uint8_t> v;
  for (int b : values) v.push_back(static_cast<std::uint8_t>(b));
  return v;
}

// Builds one bundle record: a two-byte size, low byte first, then that many fill bytes. Record(10,
// 'c') is 0A 00 followed by ten 'c'. Two bytes hold at most 0xFFFF, so a larger size would not
// match its own size field.
std::string Record(int size, char fill) {
  return Bytes({size & 0xFF, size >> 8}) + std::string(static_cast<std::size_t>(size), fill);
}

// ---------------------------------------------------------------------------------------------
// Picture bundles

struct BundleCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: no file at all
  // The number of records the reader is asked for, which may be fewer than the file holds.
  int count;
  int expected_code;
  // Empty for each failing case: the bundle must then hold no images at all, not the ones read
  // before the error.
  std::vector<std::size_t> expected_sizes;
};

TEST_F(PicturesTest, BundleReadingHandlesMissingShortAndLongFiles) {
  // The second record has size 0, so an empty image in the middle must still count as one. The
  // last record takes 2 + 5 = 7 bytes, which is why cutting 7 bytes off below leaves exactly five
  // whole records.
  const std::string six = Record(3, 'a') + Record(0, 'b') + Record(10, 'c') + Record(1, 'd') +
                          Record(2, 'e') + Record(5, 'f');
  const BundleCase cases[] = {
      {"missing file", std::nullopt, 6, platform::dos::kFileNotFound, {}},
      {"empty file", "", 6, platform::dos::kReadPastEof, {}},
      {"half a size field", Bytes({5}), 1, platform::dos::kReadPastEof, {}},
      {"record shorter than its size",
       Record(10, 'x').substr(0, 7),
       1,
       platform::dos::kReadPastEof,
       {}},
      {"one record too few", six.substr(0, six.size() - 7), 6, platform::dos::kReadPastEof, {}},
      {"exactly six records", six, 6, platform::dos::kOk, {3, 0, 10, 1, 2, 5}},
      {"extra records and junk are ignored",
       six + Record(4, 'z') + "junk",
       6,
       platform::dos::kOk,
       {3, 0, 10, 1, 2, 5}},
      {"editor bundle reads the first record only", six, 1, platform::dos::kOk, {3}},
      {"largest size a record can say", Record(0xFFFF, 'q'), 1, platform::dos::kOk, {0xFFFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the previous case must go, or the missing-file case could find one. Removing a
    // file that does not exist is no error.
    fs::remove("pics.img");
    if (c.file) WriteFile("pics.img", *c.file);
    toolkit::PictureBundle bundle;
    bundle.images.assign(2, std::vector<std::uint8_t>(1, 7));  // stale contents must go
    EXPECT_EQ(toolkit::ReadPictureBundle("pics.img", c.count, bundle), c.expected_code);
    // Fatal, because the loop below indexes bundle.images by the expected count.
    ASSERT_EQ(bundle.images.size(), c.expected_sizes.size());
    for (std::size_t i = 0; i < c.expected_sizes.size(); ++i) {
      EXPECT_EQ(bundle.images[i].size(), c.expected_sizes[i]) << "image " << i;
    }
  }
}

TEST_F(PicturesTest, BundleRoundTripKeepsEveryByte) {
  toolkit::PictureBundle bundle;
  // The empty image in the middle checks that the encoder writes a size field for it; without one,
  // the third image would be read as the second.
  bundle.images = {{4, 0, 1, 0, 0x1B}, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(toolkit::EncodePictureBundle(bundle, bytes));
  WriteFile("pics.img", std::string(bytes.begin(), bytes.end()));
  toolkit::PictureBundle read;
  // The file was written as pics.img, so this also checks that a bundle is found without regard to
  // case.
  ASSERT_EQ(toolkit::ReadPictureBundle("PICS.IMG", 3, read), 0);
  EXPECT_EQ(read.images, bundle.images);
  // An index just past the end or below zero gives an empty image, so callers can ask for a
  // picture the bundle lacks.
  EXPECT_TRUE(read.Image(3).empty());
  EXPECT_TRUE(read.Image(-1).empty());

  // One byte more than a 16-bit size field can express: the encoder must refuse instead of writing
  // a size that has wrapped to 0.
  bundle.images = {std::vector<std::uint8_t>(0x10000)};
  EXPECT_FALSE(toolkit::EncodePictureBundle(bundle, bytes));
}

// ---------------------------------------------------------------------------------------------
// The title picture decoder

std::string Header() { return std::string(toolkit::kPcxHeaderBytes, '\0'); }

// Byte `offset` of the 80-bytes-per-line screen as the decoder writes it.
int ScreenByte(int offset) {
  const int y = offset / 80;
  const int x = (offset % 80) * 4;
  // The leftmost pixel sits in the top two bits, so the pixels 0, 1, 2, 3 make 0x1B.
  return (Pixel(x, y) << 6) | (Pixel(x + 1, y) << 4) | (Pixel(x + 2, y) << 2) | Pixel(x + 3, y);
}

// The expected screen as bytes: `filled` gives each offset's byte.
void ExpectScreenBytes(const std::function<int(int)>& expected) {
  int wrong = 0;
  for (int offset = 0; offset < 16000; ++offset) {
    // The count goes up only on a mismatch, and only the first five are spelled out; a wholly
    // wrong screen would otherwise give 16000 messages. The check after the loop still reports the
    // full number.
    if (ScreenByte(offset) != expected(offset) && ++wrong <= 5) {
      ADD_FAILURE() << "screen byte " << offset << " is " << ScreenByte(offset) << ", expected "
                    << expected(offset);
    }
  }
  EXPECT_EQ(wrong, 0);
}

using toolkit::PcxResult;
using toolkit::PcxStatus;

struct PcxCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: no file
  // The name given to ShowPcx. The file on disk is called Trivia.pcx in each case, so a different
  // name here tests the lookup.
  const char* dos_name;
  PcxResult result;
  std::function<int(int)> screen;  // the expected screen bytes (0 = untouched black)
};

TEST_F(PicturesTest, TitleDecoderHandlesBadInputSafely) {
  const auto black = [](int) { return 0; };
  std::string too_much = Header();
  for (int i = 0; i < 300; ++i) too_much += Bytes({0xFF, 0x55});  // 300 runs of 63: 18900 bytes
  // A single differing byte after the 18900 others. If the decoder wrapped round at 16000 instead
  // of dropping the rest, this byte would show at offset 2900.
  too_much += Bytes({0xAA});
  // The file is read in blocks of 16384 bytes: a count byte ends the first block and its value
  // starts the second. Empty runs fill the block so that the screen shows where it went.
  std::string split_run = Header();
  // 8191 empty runs are 16382 bytes; 07 and the count byte C4 make it 16384, and 99 opens the next
  // block. The screen must then show 07 once and 99 four times.
  for (int i = 0; i < 8191; ++i) split_run += Bytes({0xC0, 0x00});
  split_run += Bytes({0x07, 0xC4, 0x99});

  const PcxResult shown{PcxStatus::kShown};
  // Expected for files with fewer than the 128 header bytes. A file of exactly 128 bytes is a
  // valid picture without data.
  const PcxResult short_file{PcxStatus::kFileError, platform::dos::kReadPastEof};
  const PcxCase cases[] = {
      {"missing file: nothing drawn", std::nullopt, "Trivia.pcx", {PcxStatus::kNoFile}, black},
      {"empty name", Header(), "", {PcxStatus::kNoFile}, black},
      {"exactly the header: black screen", Header(), "Trivia.pcx", shown, black},
      {"shorter than the header", Header().substr(0, 127), "Trivia.pcx", short_file, black},
      {"empty file", "", "Trivia.pcx", short_file, black},
      {"single value bytes below C0h", Header() + Bytes({0x1B, 0xBF, 0x00, 0x40}), "Trivia.pcx",
       shown, [](int o) { return o == 0   ? 0x1B
                                 : o == 1 ? 0xBF
                                 : o == 3 ? 0x40
                                          : 0; }},
      {"a value of C0h or more needs a count byte", Header() + Bytes({0xC2, 0xC7, 0xC1, 0xFF}),
       "Trivia.pcx", shown, [](int o) { return o < 2    ? 0xC7
                                               : o == 2 ? 0xFF
                                                        : 0; }},
      {"count byte C0h uses the value byte and writes nothing",
       Header() + Bytes({0xC0, 0xFF, 0x55}), "Trivia.pcx", shown,
       [](int o) { return o == 0 ? 0x55 : 0; }},
      {"file ends inside a run",
       Header() + Bytes({0x55, 0xC5}),
       "Trivia.pcx",
       {PcxStatus::kTruncatedRun},
       [](int o) { return o == 0 ? 0x55 : 0; }},
      {"runs crossing line ends go on at the next line",
       Header() + Bytes({0xFF, 0x11, 0xFF, 0x22, 0xC3, 0x33}), "Trivia.pcx", shown,
       [](int o) {
         // 63 + 63 + 3 = 129 bytes, so the second run passes the line end at offset 80 and the
         // data simply continues there.
         return o < 63 ? 0x11 : o < 126 ? 0x22 : o < 129 ? 0x33 : 0;
       }},
      {"more data than the screen: the rest is dropped", too_much, "Trivia.pcx", shown,
       [](int) { return 0x55; }},
      {"a run split between two blocks", split_run, "Trivia.pcx", shown,
       [](int o) { return o == 0   ? 0x07
                          : o <= 4 ? 0x99
                                   : 0; }},
      {"name without regard to case", Header() + Bytes({0x39}), "TRIVIA.PCX", shown,
       [](int o) { return o == 0 ? 0x39 : 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("Trivia.pcx");
    if (c.file) WriteFile("Trivia.pcx", *c.file);
    platform::Screen().fill(0);
    // Cleared after the fill, so that a change reported below comes from ShowPcx and not from this
    // preparation.
    platform::ClearScreenChanged();
    const PcxResult result = toolkit::ShowPcx(c.dos_name);
    EXPECT_EQ(result.status, c.result.status);
    EXPECT_EQ(result.dos_code, c.result.dos_code);
    // The pixels alone could not show this: painting black over a black screen looks the same as
    // leaving it alone.
    if (c.result.status == PcxStatus::kNoFile || c.result.status == PcxStatus::kFileError) {
      EXPECT_FALSE(platform::ScreenChanged());
    }
    ExpectScreenBytes(c.screen);
  }
}

TEST_F(PicturesTest, MissingTitleLeavesTheScreenAsItWas) {
  // Colour 2 instead of black, so that a decoder which clears the screen before it looks for the
  // file is caught.
  platform::Screen().fill(2);
  EXPECT_EQ(toolkit::ShowPcx("nothere.pcx").status, PcxStatus::kNoFile);
  for (auto p : platform::Screen()) ASSERT_EQ(p, 2);
}

// The encoder's output read back with an independent decoder: header fields, and runs that
// never cross the end of a line.
void CheckPcxFile(const std::string& file, platform::ScreenPixels* decoded) {
  // A fatal check leaves only this function, not the calling test, so a caller goes on with
  // whatever has been decoded so far. Passing a null `decoded` checks the format alone.
  ASSERT_GE(file.size(), 128u);
  // char may be signed; without the cast a byte such as C5 would come out negative and never
  // compare as 0xC0 or more.
  auto u8 = [&](std::size_t i) { return static_cast<unsigned char>(file[i]); };
  auto u16 = [&](std::size_t i) { return u8(i) | (u8(i + 1) << 8); };
  EXPECT_EQ(u8(0), 10);  // manufacturer
  EXPECT_EQ(u8(1), 5);   // version
  EXPECT_EQ(u8(2), 1);   // run-length encoding
  EXPECT_EQ(u8(3), 2);   // bits per pixel
  // The picture's corners, as x and y of the first and then of the last pixel. The last ones are
  // inclusive, hence 319 and 199.
  EXPECT_EQ(u16(4), 0);
  EXPECT_EQ(u16(6), 0);
  EXPECT_EQ(u16(8), 319);
  EXPECT_EQ(u16(10), 199);
  EXPECT_EQ(u8(65), 1);    // planes
  EXPECT_EQ(u16(66), 80);  // bytes per line
  // Header palette: black, sky blue, orange, white.
  const int palette[12] = {0, 0, 0, 0, 178, 255, 255, 134, 0, 255, 255, 255};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(u8(16 + static_cast<std::size_t>(i)), palette[i]);

  std::size_t at = 128;
  for (int line = 0; line < 200; ++line) {
    int column = 0;
    while (column < 80) {
      ASSERT_LT(at, file.size()) << "data end in line " << line;
      // A byte below C0 stands for itself once. From C0 on, the low six bits are a count and the
      // next byte is the value: C3 33 is 33 three times, and a lone C7 has to be stored as C1 C7.
      int run = 1;
      int value = u8(at++);
      if (value >= 0xC0) {
        run = value & 0x3F;
        ASSERT_LT(at, file.size());
        value = u8(at++);
      }
      // ShowPcx accepts a run of zero, but the encoder must not produce one; here it would also
      // use up data without moving on in the line.
      ASSERT_GT(run, 0) << "empty run in line " << line;
      ASSERT_LE(column + run, 80) << "run crosses the end of line " << line;
      for (int k = 0; k < run; ++k, ++column) {
        // The skip comes inside the loop so that column still advances when there is nowhere to
        // store the pixels.
        if (!decoded) continue;
        for (int p = 0; p < 4; ++p) {
          (*decoded)[static_cast<std::size_t>(line * kW + column * 4 + p)] =
              static_cast<std::uint8_t>((value >> (6 - 2 * p)) & 3);
        }
      }
    }
  }
  // Reached only after 200 full lines, so anything left over is data that belongs to no line.
  EXPECT_EQ(at, file.size()) << "bytes after the last line";
}

TEST_F(PicturesTest, EncodedScreensDecodeToTheSameScreen) {
  // The seed is fixed and the generator's sequence is laid down by the standard, so the noise is
  // the same in each run. It gives mostly short runs and many single values of C0 or more, the
  // ones that need a count byte.
  std::mt19937 random(1990);
  platform::ScreenPixels noise{};
  for (auto& p : noise) p = static_cast<std::uint8_t>(random() & 3);
  platform::ScreenPixels shapes{};
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The left 100 pixels are colour 3, so each line starts with 25 bytes of FF: a long run
      // whose value itself lies above C0. The rest changes colour at steps that do not line up
      // with byte limits.
      shapes[static_cast<std::size_t>(y * kW + x)] =
          static_cast<std::uint8_t>(x < 100 ? 3 : (x / 7 + y / 9) % 4);
    }
  }
  for (const auto* original : {&noise, &shapes}) {
    const auto bytes = toolkit::EncodePcx(*original);
    const std::string file(bytes.begin(), bytes.end());
    platform::ScreenPixels independent{};
    CheckPcxFile(file, &independent);
    EXPECT_TRUE(independent == *original);
    WriteFile("Trivia.pcx", file);
    // Without this the screen would still hold the picture of the previous round.
    platform::Screen().fill(0);
    ASSERT_EQ(toolkit::ShowPcx("Trivia.pcx").status, PcxStatus::kShown);
    EXPECT_TRUE(platform::Screen() == *original);
  }
}

TEST(PcxDecoder, BlocksOfAnySizeGiveTheSameScreen) {
  platform::ScreenPixels original{};
  for (std::size_t i = 0; i < original.size(); ++i) {
    // The colour changes every 5 pixels and shifts again every 1200, so the runs vary in length
    // and position.
    original[i] = static_cast<std::uint8_t>((i / 5 + i / 1200) % 4);
  }
  const auto file = toolkit::EncodePcx(original);
  const std::span<const std::uint8_t> data =
      std::span(file).subspan(static_cast<std::size_t>(toolkit::kPcxHeaderBytes));
  // Blocks of one byte part each count from its value, which forces the decoder to carry the
  // pending count from one Feed to the next. The last size feeds everything at once.
  for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{7}, data.size()}) {
    SCOPED_TRACE(block);
    platform::ScreenPixels decoded{};
    toolkit::PcxDecoder decoder(decoded);
    for (std::size_t at = 0; at < data.size(); at += block) {
      // The last block may be short, and subspan must not reach past the end of the data.
      decoder.Feed(data.subspan(at, std::min(block, data.size() - at)));
    }
    EXPECT_EQ(decoder.status(), PcxStatus::kShown);
    EXPECT_TRUE(decoded == original);
  }
  // A count byte still waiting for its value is reported until the value comes.
  platform::ScreenPixels screen{};
  toolkit::PcxDecoder decoder(screen);
  // 15 gives the pixels 0, 1, 1, 1. C2 asks for two copies of a value that has not come yet; C9
  // then supplies it as 3, 0, 2, 1, twice, which makes the twelve pixels compared below.
  decoder.Feed(Bytes8({0x15, 0xC2}));
  EXPECT_EQ(decoder.status(), PcxStatus::kTruncatedRun);
  decoder.Feed(Bytes8({0xC9}));
  EXPECT_EQ(decoder.status(), PcxStatus::kShown);
  EXPECT_EQ(std::vector<std::uint8_t>(screen.begin(), screen.begin() + 12),
            (std::vector<std::uint8_t>{0, 1, 1, 1, 3, 0, 2, 1, 3, 0, 2, 1}));
}

// ---------------------------------------------------------------------------------------------
// The built program disk pictures

class BuiltPicturesTest : public PicturesTest {
 protected:
  void SetUp() override {
    // Must come first: it makes the scratch folder the working directory, where the tests look up
    // the copied files by bare name.
    PicturesTest::SetUp();
    for (const char* name : {"Trivia.pcx", "gamepics.img", "edpics.img"}) {
      const fs::path built = fs::path(TRIVIA_DISK_DIR) / name;
      // A fatal failure in SetUp keeps the test body from running, so a missing built file is
      // reported here and not as a string of wrong pixels.
      ASSERT_TRUE(fs::exists(built)) << built;
      fs::copy_file(built, dir_.path() / name);
    }
  }
};

struct Rect {
  // Both corners belong to the rectangle: {80, 88, 95, 98} is 16 pixels wide and 11 high.
  int x1, y1, x2, y2;
};

// Every pixel of r has colour c (or, with not_colour, none has it).
void ExpectRect(const char* what, Rect r, int c, bool not_colour = false) {
  int wrong = 0;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      const bool bad = not_colour ? Pixel(x, y) == c : Pixel(x, y) != c;
      // Only the first three wrong pixels are reported, each with its place and colour; one is
      // enough to fail the test.
      if (bad && ++wrong <= 3) {
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << Pixel(x, y);
      }
    }
  }
}

// The pixels a text (or the marker) sets, found by drawing it on a clear screen.
std::vector<std::pair<int, int>> TextPixels(int x, int y, std::string_view text, gfx::Font font,
                                            int size, gfx::Direction direction) {
  // A full copy of the screen, put back before returning, so the picture under test survives the
  // trial drawing.
  const platform::ScreenPixels saved = platform::Screen();
  platform::Screen().fill(0);
  gfx::SetDrawColour(3);
  gfx::SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
  gfx::SelectFont(font, direction, size);
  gfx::DrawText(x, y, text);
  // The font goes back to the plain 8x8 one, but draw colour 3 and the left and top alignment stay
  // set for whatever is drawn next.
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  std::vector<std::pair<int, int>> set;
  for (int py = 0; py < kH; ++py) {
    for (int px = 0; px < kW; ++px) {
      if (Pixel(px, py) == 3) set.emplace_back(px, py);
    }
  }
  platform::Screen() = saved;
  return set;
}

bool InRect(int x, int y, Rect r) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }

TEST_F(BuiltPicturesTest, TitleIsAPcxFileOfTheAssumedShape) {
  platform::ScreenPixels independent{};
  CheckPcxFile(ReadFile("Trivia.pcx"), &independent);
  ASSERT_EQ(toolkit::ShowPcx("Trivia.pcx").status, PcxStatus::kShown);
  EXPECT_TRUE(platform::Screen() == independent);
}

TEST_F(BuiltPicturesTest, BoardFieldsHaveTheColoursTheGameAssumes) {
  ASSERT_EQ(toolkit::ShowPcx("Trivia.pcx").status, PcxStatus::kShown);
  const Rect labels[] = {
      {32, 32, 129, 43}, {191, 32, 286, 43}, {191, 47, 286, 58}, {32, 47, 129, 58}};
  for (const Rect& r : labels) ExpectRect("category label", r, 3);
  ExpectRect("turn number", {80, 88, 95, 98}, 1);
  ExpectRect("question value", {150, 93, 200, 100}, 1);
  ExpectRect("points box", {211, 91, 269, 101}, 1);
  ExpectRect("score of side 1", {35, 145, 110, 160}, 2);
  ExpectRect("score of side 2", {211, 145, 285, 160}, 2);
  ExpectRect("name of side 1", {32, 164, 110, 174}, 3);
  ExpectRect("name of side 2 as the main menu clears it", {208, 164, 287, 174}, 3);
  // The bonus bar's 25 diamonds, erased by drawing them in colour 3.
  ExpectRect("bonus bar", {98, 109, 98 + 24 * 8 + 7, 116}, 3);
  // The game whitens this after the game-over box and puts the character back.
  ExpectRect("character stage", {126, 111, 195, 183}, 3);

  // The spinner marker, erased by drawing it in colour 0: every pixel it sets must be black on
  // the board, and none may touch a category label.
  for (int p = 1; p <= 74; ++p) {
    // The 74 places run clockwise round the labels in steps of 8 pixels: 1 to 33 rightwards along
    // the top (x 28 to 284), 34 to 37 down the right side (y 30 to 54), 38 to 70 back along the
    // bottom (x 284 to 28), 71 to 74 up the left side (y 54 to 30). On the sides the marker is
    // drawn vertically.
    int x = 0, y = 0;
    auto direction = gfx::Direction::Horizontal;
    if (p <= 33) {
      x = 28 + 8 * (p - 1), y = 22;
    } else if (p <= 37) {
      x = 297, y = 30 + 8 * (p - 34), direction = gfx::Direction::Vertical;
    } else if (p <= 70) {
      x = 284 - 8 * (p - 38), y = 61;
    } else {
      x = 30, y = 54 - 8 * (p - 71), direction = gfx::Direction::Vertical;
    }
    const auto marker = TextPixels(x, y, "\x07", gfx::Font::Default8x8, 1, direction);
    // A marker without pixels would let the loop below pass without checking anything.
    ASSERT_FALSE(marker.empty());
    for (auto [mx, my] : marker) {
      for (const Rect& r : labels) EXPECT_FALSE(InRect(mx, my, r)) << "place " << p;
      EXPECT_EQ(Pixel(mx, my), 0) << "place " << p << " pixel (" << mx << ", " << my << ")";
    }
  }

  // The texts drawn in colour 0 over the picture need a light background.
  struct Text {
    int x, y;
    std::string_view text;
    gfx::Font font;
    int size;
  };
  const Text texts[] = {
      {81, 9, "QUIMBALY Trivia Game", gfx::Font::Default8x8, 1},
      {22, 185, game::kRightsNotice, gfx::Font::Small, 4},
      {24, 106, "Bonus Points", gfx::Font::Small, 4},
      {54, 135, "SCORE", gfx::Font::Default8x8, 1},
      {230, 135, "SCORE", gfx::Font::Default8x8, 1},
  };
  for (const Text& t : texts) {
    for (auto [tx, ty] : TextPixels(t.x, t.y, t.text, t.font, t.size, gfx::Direction::Horizontal)) {
      // Any colour but 0 passes, since black letters show on all three others.
      EXPECT_NE(Pixel(tx, ty), 0) << t.text << " at (" << tx << ", " << ty << ")";
    }
  }
}

// A saved image starts with its width and height, two bytes each, low byte first. An image too
// short for these four bytes counts as 0 wide and 0 high, so an empty one is safe to ask.
int Width(std::span<const std::uint8_t> image) {
  return image.size() < 4 ? 0 : image[0] | (image[1] << 8);
}
int Height(std::span<const std::uint8_t> image) {
  return image.size() < 4 ? 0 : image[2] | (image[3] << 8);
}

TEST_F(BuiltPicturesTest, ImagesFitWhereTheProgramsDrawThem) {
  toolkit::PictureBundle game_pictures, editor_pictures;
  ASSERT_EQ(toolkit::ReadPictureBundle("gamepics.img", game::kGamePictureCount, game_pictures), 0);
  ASSERT_EQ(toolkit::ReadPictureBundle("edpics.img", editor::kPictureCount, editor_pictures), 0);
  // The size formula packs four pixels to a byte and rounds each line up to whole bytes: a width
  // of 10 takes (10 + 3) / 4 = 3 bytes per line, plus the four bytes of width and height once.
  for (int i = 0; i < 6; ++i) {
    const auto image = game_pictures.Image(i);
    ASSERT_GT(Width(image), 0) << i;
    // Each block is exactly one saved image of its size.
    EXPECT_EQ(image.size(), 4u + static_cast<std::size_t>((Width(image) + 3) / 4 * Height(image)))
        << i;
  }
  // Pictures 0 and 1 must match in size, so that either one drawn at the other's place covers it
  // completely.
  EXPECT_EQ(Width(game_pictures.Image(0)), Width(game_pictures.Image(1)));
  EXPECT_EQ(Height(game_pictures.Image(0)), Height(game_pictures.Image(1)));
  // Character: inside the area the game whitens after a game.
  EXPECT_LE(132 + Width(game_pictures.Image(0)) - 1, 195);
  EXPECT_LE(120 + Height(game_pictures.Image(0)) - 1, 183);
  // Result pictures: inside the outline of the result box (29, 70)-(290, 183).
  for (int i = 2; i <= 4; ++i) {
    // Drawn from (114, 110), a result picture may be at most 176 wide and 73 high; the -1 turns a
    // width into the last column used.
    EXPECT_LE(114 + Width(game_pictures.Image(i)) - 1, 289) << i;
    EXPECT_LE(110 + Height(game_pictures.Image(i)) - 1, 182) << i;
  }
  // From (126, 111) this leaves room for 70 by 73 pixels, exactly the stage area that is checked
  // for colour 3 on the title picture.
  EXPECT_LE(126 + Width(game_pictures.Image(5)) - 1, 195);
  EXPECT_LE(111 + Height(game_pictures.Image(5)) - 1, 183);
  // Editor: above the part of the left panel the editor repaints from y 51 on.
  EXPECT_LE(Width(editor_pictures.Image(0)), 69);
  EXPECT_LE(Height(editor_pictures.Image(0)), 51);
}

TEST_F(BuiltPicturesTest, TitleBoardAndEditorFrameDrawTheirTexts) {
  toolkit::PictureBundle game_pictures, editor_pictures;
  ASSERT_EQ(toolkit::ReadPictureBundle("gamepics.img", 6, game_pictures), 0);
  ASSERT_EQ(toolkit::ReadPictureBundle("edpics.img", 1, editor_pictures), 0);
  game::DrawTitleBoard(game_pictures);
  // The character is on the stage, and the title's letters are black on the sign.
  platform::ScreenPixels board = platform::Screen();
  // The picture is drawn alone on a black screen to get its expected pixels, which are then
  // compared with the saved board at the same place.
  platform::Screen().fill(0);
  gfx::DrawImage(132, 120, game_pictures.Image(0), gfx::PutMode::Copy);
  for (int y = 120; y < 120 + Height(game_pictures.Image(0)); ++y) {
    for (int x = 132; x < 132 + Width(game_pictures.Image(0)); ++x) {
      ASSERT_EQ(board[static_cast<std::size_t>(y * kW + x)], Pixel(x, y));
    }
  }
  // The board has to be back on the screen, because Pixel reads the live screen and not the copy.
  platform::Screen() = board;
  for (auto [tx, ty] : TextPixels(81, 9, "QUIMBALY Trivia Game", gfx::Font::Default8x8, 1,
                                  gfx::Direction::Horizontal)) {
    EXPECT_EQ(Pixel(tx, ty), 0);
  }
  // The notice fits one line from x 22.
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, 4);
  // The width is measured in the font selected just before, so that selection must stay ahead of
  // these checks. 22 plus the width may reach 317 because the last column used is one less, 316.
  EXPECT_LE(22 + gfx::TextPixelWidth(game::kRightsNotice), 317);
  EXPECT_LE(22 + gfx::TextPixelWidth(editor::kRightsNotice), 317);
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);

  // The title board must not show through: the work area is expected to be black after the frame
  // is drawn.
  platform::Screen().fill(0);
  editor::DrawEditorFrame(editor_pictures);
  ExpectRect("left panel below the image", {0, 51, 68, 187}, 3);
  ExpectRect("right edge", {317, 0, 319, 199}, 3);
  ExpectRect("work area", {69, 3, 316, 188}, 0);
  // The circle rings a character of the notice: it holds some of the notice's pixels and
  // none of them touch it.
  const auto notice =
      TextPixels(22, 188, editor::kRightsNotice, gfx::Font::Small, 4, gfx::Direction::Horizontal);
  int inside = 0;
  for (auto [nx, ny] : notice) {
    // The distance from (83, 194) is measured in pixel widths, with vertical steps stretched by
    // 6/5 for pixels taller than wide. Three lines down count as 3.6, squared 12.96, and lie
    // inside the limit of 16; four lines down count as 4.8, squared 23.04, and lie outside.
    const double dx = nx - 83, dy = (ny - 194) * 6.0 / 5.0;
    if (dx * dx + dy * dy < 16.0) ++inside;
  }
  // At least four pixels, so that a stray dot of a neighbouring letter does not pass for a ringed
  // character.
  EXPECT_GT(inside, 3);
}

}  // namespace
