// Scripted runs of the game from start-up to its exit code.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

class TriviaFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramDisk(dir_.path());
    WriteFile(dir_ / "datadisk", "A\r\n");
  }
  RunResult Run(const std::string& keys, std::map<std::string, std::string> env = {}) {
    env.emplace("TRIVIA_SOUND_LOG", (dir_ / "sound.log").string());
    env.emplace("TRIVIA_SCREEN", (dir_ / "final.png").string());
    return RunScripted("trivia", dir_.path(), keys, env);
  }
  ScratchDir dir_;
};

TEST_F(TriviaFrame, MainMenuChoicesGiveTheLauncherItsExitCode) {
  EXPECT_EQ(Run("3").exit_code, 0);
  EXPECT_EQ(Run("2").exit_code, 1);
  // Keys that are not offered only beep; Esc too.
  const RunResult r = Run("x<Esc>93");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "sound.log"), "0 200\n40 0\n40 200\n80 0\n80 200\n120 0\n");
  EXPECT_EQ(Run("").exit_code, 250);  // the menu waits for a key the script does not have
}

TEST_F(TriviaFrame, TheBoardIsShownUnderTheMainMenu) {
  ASSERT_EQ(Run("3").exit_code, 0);
  const auto screen = ReadScreenPicture(dir_ / "final.png");
  ASSERT_EQ(screen.size(), 320u * 200u);
  auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y * 320 + x)]; };
  // The main menu cleared the category labels (white) and score fields (orange) of the board.
  EXPECT_EQ(at(33, 33), 3);
  EXPECT_EQ(at(285, 57), 3);
  EXPECT_EQ(at(36, 146), 2);
  EXPECT_EQ(at(284, 159), 2);
  EXPECT_EQ(at(33, 165), 3);
  EXPECT_EQ(at(286, 173), 3);
}

TEST_F(TriviaFrame, MissingOrBrokenFilesEndWithTheirErrorNumber) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    int code;
  } cases[] = {
      {"no picture bundle", [](const fs::path& d) { fs::remove(d / "gamepics.img"); }, 2},
      {"short picture bundle",
       [](const fs::path& d) {
         fs::resize_file(d / "gamepics.img", fs::file_size(d / "gamepics.img") - 1);
       },
       100},
      {"bundle ends inside a size",
       [](const fs::path& d) { WriteFile(d / "gamepics.img", std::string("\x04", 1)); }, 100},
      {"no datadisk", [](const fs::path& d) { fs::remove(d / "datadisk"); }, 2},
      {"title picture shorter than its header",
       [](const fs::path& d) { WriteFile(d / "Trivia.pcx", "abc"); }, 100},
  };
  for (const auto& c : cases) {
    ScratchDir d;
    CopyProgramDisk(d.path());
    WriteFile(d / "datadisk", "A\r\n");
    c.damage(d.path());
    const RunResult r = RunScripted("trivia", d.path(), "3");
    EXPECT_EQ(r.exit_code, c.code) << c.name << ": " << r.stderr_text;
    EXPECT_NE(r.stderr_text.find(std::to_string(c.code)), std::string::npos) << c.name;
  }
}

TEST_F(TriviaFrame, WithoutTitlePictureTheBoardTextsStillAppear) {
  fs::remove(dir_ / "Trivia.pcx");
  EXPECT_EQ(Run("3").exit_code, 0);
}

TEST_F(TriviaFrame, ProgramDiskCheckWhenTheDataDiskSharesTheProgramDrive) {
  // Program drive A, data drive A, marker gone (the data disk is in the drive): the game asks for
  // the program disk and does not end while the marker cannot be opened.
  fs::remove(dir_ / "Trivia.exe");
  const std::map<std::string, std::string> drive_a = {{"TRIVIA_PROGRAM_DRIVE", "A"}};
  EXPECT_EQ(Run("3xyz", drive_a).exit_code, 250);
  // Other drive letters, or a line that is not exactly the letter, are never checked.
  for (const char* line : {"B\r\n", "a\r\n", "A:\r\n"}) {
    WriteFile(dir_ / "datadisk", line);
    EXPECT_EQ(Run("3", drive_a).exit_code, 0) << line;
  }
  WriteFile(dir_ / "datadisk", "A\r\n");
  WriteFile(dir_ / "TRIVIA.EXE", "marker");
  EXPECT_EQ(Run("3", drive_a).exit_code, 0);
}

}  // namespace
