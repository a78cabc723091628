/*
 * Drives the toolkit's drawing, key, sound and disk helpers in a headless session and checks them
 * by screen pixels, returned keys, the sound log and exit codes. Tests that draw or read keys
 * first call Start with a script of keys, which opens the session and then the display. The disk
 * tests also change the working folder and an environment variable; both belong to the whole
 * process, so they are put back after each test.
 */
#include "toolkit/primitives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backend.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/screen_text.h"
#include "toolkit/display.h"
#include "toolkit/graphics.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ExitCodeOf;
using testing_support::Pixel;

class PrimitivesTest : public testing_support::HeadlessFixture {
 protected:
  // Hides the base Start so that the display is up as soon as the session is. A fatal failure in
  // the base call returns from here, before StartDisplay can run without a session.
  void Start(const std::string& keys) {
    ASSERT_NO_FATAL_FAILURE(HeadlessFixture::Start(keys));
    toolkit::StartDisplay(toolkit::DisplayUser::Game);
  }
};

TEST_F(PrimitivesTest, BoxPutsBackExactlyWhatItCovered) {
  Start("");
  // A step right adds 7 and a step down adds 3, both 3 modulo 4, so direct neighbours differ in
  // colour and a restore that is off by one pixel shows up.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) gfx::PutPixel(x, y, (x * 7 + y * 3) % 4);
  const platform::ScreenPixels before = platform::Screen();
  toolkit::ScreenRect r;
  toolkit::SetRect(r, 59, 50, 260, 120);
  toolkit::OpenBox(0, r, "SELECT PLAYERS");
  EXPECT_EQ(Pixel(59, 50), 1);  // outline
  EXPECT_EQ(Pixel(260, 120), 1);
  EXPECT_EQ(Pixel(100, 60), 1);   // the title band's line at y1 + 10
  EXPECT_EQ(Pixel(100, 100), 0);  // fill
  toolkit::CloseBox(r);
  EXPECT_EQ(platform::Screen(), before);
  EXPECT_FALSE(toolkit::BoxOpen());
}

TEST_F(PrimitivesTest, TitleIsCentredInItsColourAndMayStartLeftOfTheBox) {
  Start("");
  // Counts the pixels of one colour in rows 52 to 59, where the title stands; both column bounds
  // are included.
  auto title_pixels = [](int colour, int x1, int x2) {
    int n = 0;
    for (int y = 52; y < 60; ++y)
      for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == colour;
    return n;
  };
  toolkit::ScreenRect r;
  toolkit::SetRect(r, 100, 50, 219, 90);  // 119 wide: "ABCD" (32) starts at 100 + 87 / 2 = 143
  toolkit::OpenBox(0, r, "ABCD");
  EXPECT_GT(title_pixels(3, 143, 174), 0);
  EXPECT_EQ(title_pixels(3, 101, 142) + title_pixels(3, 175, 218), 0);
  toolkit::CloseBox(r);
  toolkit::OpenBox(2, r, "ABCD");  // a coloured box gets a black title
  EXPECT_GT(title_pixels(0, 143, 174), 0);
  toolkit::CloseBox(r);
  // 20 characters (160 pixels) in a 119-wide box: offset (119 - 160) / 2 = -20, towards zero.
  gfx::SetFillColour(2);
  gfx::FillBar(0, 0, 319, 199);
  toolkit::OpenBox(0, r, "XXXXXXXXXXXXXXXXXXXX");
  // The title starts at 100 - 20 = 80, so columns 80 to 99 lie left of the box. The bar in colour
  // 2 was drawn first so that colour 3 found there can come from the title alone.
  EXPECT_GT(title_pixels(3, 80, 99), 0);
  EXPECT_EQ(title_pixels(3, 0, 79), 0);
  toolkit::CloseBox(r);
}

TEST_F(PrimitivesTest, WaitKeyThrowsAwayKeysTypedBeforeIt) {
  // Keys marked ahead count as typed before the wait begins: the first WaitKey drops "a" and F1
  // and returns "b", while the later keys arrive one for each wait.
  Start("<ahead>a<ahead><F1>b<F1>;<code 255>x");
  EXPECT_EQ(toolkit::WaitKey(), (platform::DosKey{false, 'b'}));  // "a" and F1 were waiting already
  EXPECT_EQ(toolkit::WaitKey(), (platform::DosKey{true, 59}));
  EXPECT_EQ(toolkit::WaitKeyCode(), 59);                          // ";" reads like F1 by its code
  EXPECT_EQ(toolkit::WaitKey(), (platform::DosKey{false, 'x'}));  // 255 is never returned
}

TEST_F(PrimitivesTest, BeepIs200HzFor40Ms) {
  Start("");
  toolkit::Beep();
  toolkit::Beep();
  // Each log line is a time in milliseconds and a frequency, 0 for silence. The second tone starts
  // at 40, so Beep returns after its own tone has ended.
  EXPECT_EQ(SoundLog(), "0 200\n40 0\n40 200\n80 0\n");
}

TEST_F(PrimitivesTest, RepeatChar) {
  EXPECT_EQ(toolkit::RepeatChar('_', 10), "__________");
  EXPECT_EQ(toolkit::RepeatChar('x', 0), "");
}

class DiskCheckTest : public PrimitivesTest {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    fs::create_directories(dir_ / "disk");
    fs::current_path(dir_ / "disk");
    setenv("TRIVIA_PROGRAM_DRIVE", "A", 1);
  }
  // Leaves the test's folder before the base class tears down.
  void TearDown() override {
    fs::current_path(old_cwd_);
    unsetenv("TRIVIA_PROGRAM_DRIVE");
    PrimitivesTest::TearDown();
  }
  fs::path old_cwd_;
};

TEST_F(DiskCheckTest, NoPromptUnlessTheDataDiskUsedTheProgramDrive) {
  Start("");  // any wait for a key would end the run with 250
  // None of these equals "A" exactly, not even "a" or "A:". No marker file exists yet, so a check
  // of the disk would prompt.
  for (const char* data_drive : {"B", "a", "A:", ""}) {
    EXPECT_EQ(ExitCodeOf([&] { toolkit::ProgramDiskCheck("A", data_drive); }), -1) << data_drive;
  }
  testing_support::WriteFile(dir_ / "disk" / "TRIVIA.EXE", "marker");
  EXPECT_EQ(ExitCodeOf([] { toolkit::ProgramDiskCheck("A", "A"); }), -1);
}

TEST_F(DiskCheckTest, AsksAgainUntilTheMarkerCanBeOpenedForWriting) {
  testing_support::WriteFile(dir_ / "disk" / "Trivia.exe", "marker");
  // Needs an ordinary user: root can usually open a file for writing whatever its permission bits
  // say.
  fs::permissions(dir_ / "disk" / "Trivia.exe", fs::perms::owner_read, fs::perm_options::replace);
  Start("xy");
  const platform::ScreenPixels before = platform::Screen();
  // Read-only counts as missing: the prompt takes both keys and waits for a third.
  EXPECT_EQ(ExitCodeOf([] { toolkit::ProgramDiskCheck("A", "A"); }), platform::kExitScriptUsedUp);
  EXPECT_NE(platform::Screen(), before);
  EXPECT_EQ(Pixel(59, 70), 1);
}

TEST(SpeedValue, FollowsTheTraitPattern) {
  // Lists all sixteen patterns from 0 to 15, so a change to any branch shows.
  const std::pair<int, int> table[] = {
      {0, 950},  {8, 950},  {9, 1850}, {1, 3300}, {7, 3300}, {10, 3300}, {11, 3300}, {15, 3300},
      {6, 2000}, {2, 2000}, {3, 2000}, {4, 2000}, {5, 2000}, {12, 2000}, {13, 2000}, {14, 2000}};
  for (auto [pattern, speed] : table) EXPECT_EQ(toolkit::SpeedValueFor(pattern), speed) << pattern;
  EXPECT_EQ(toolkit::SpeedValueFor(toolkit::ProcessorClass()), 2000);
}

TEST_F(PrimitivesTest, StartDisplaySetsThePalette) {
  Start("");
  const platform::Rgb8 expected[4] = {{0, 0, 0}, {0, 178, 255}, {255, 134, 0}, {255, 255, 255}};
  for (int i = 0; i < 4; ++i) {
    const platform::Rgb8 c = platform::IndexColour(i);
    EXPECT_EQ(c.r, expected[i].r) << i;
    EXPECT_EQ(c.g, expected[i].g) << i;
    EXPECT_EQ(c.b, expected[i].b) << i;
  }
}

TEST(StartDisplay, FailureReportsAndEndsWithTheGraphicsFailedCode) {
  testing_support::NoDisplayBackend backend;
  platform::SetActiveBackend(&backend);
  testing::internal::CaptureStderr();
  const int code = ExitCodeOf([] { toolkit::StartDisplay(toolkit::DisplayUser::Game); });
  const std::string err = testing::internal::GetCapturedStderr();
  // The backend is a local object, so it is unset before the checks and before it goes out of
  // scope.
  platform::SetActiveBackend(nullptr);
  EXPECT_EQ(code, platform::kExitGraphicsFailed);
  EXPECT_EQ(err, "Graphics error: No display available\nProgram Aborted...\n");
}

}  // namespace
