// The data drive's folder as a symlink to a stick that is not mounted (the default folder under
// the data home, which the editor otherwise makes for a blank disk). That is a drive without its
// disk: the data disk prompt gives the error beeps and asks again, and nothing is made on the
// way. With the stick in place, the same link is a disk like any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

int Beeps(const std::string& sound_log) {
  int n = 0;
  for (std::size_t at = 0; (at = sound_log.find(" 200\n", at)) != std::string::npos; ++at) ++n;
  return n;
}

TEST(CateditUnmountedDrive, TheDataDiskPromptAsksAgain) {
  ScratchDir dir;
  CopyProgramDisk(dir.path());
  WriteFile(dir / "datadisk", "A\r\n");
  const fs::path home = dir / "xdg" / "quimbaly-trivia";
  const fs::path stick = dir / "media" / "stick";
  fs::create_directories(home);
  fs::create_directory_symlink(stick, home / "drive-a");
  // Drive A in its default folder (the runs map every drive into the scratch folder otherwise).
  const std::map<std::string, std::string> env = {
      {"TRIVIA_DRIVE_A", ""},
      {"XDG_DATA_HOME", (dir / "xdg").string()},
      {"TRIVIA_SOUND_LOG", (dir / "sound.log").string()}};

  // Enter at the prompt, the name a blank disk would get, Enter again, and Esc.
  const RunResult missing = RunScripted("catedit", dir.path(), "<Enter>Quiz<Enter><Esc>", env);
  EXPECT_EQ(missing.exit_code, 1) << missing.stderr_text;
  EXPECT_EQ(missing.stderr_text.find("Runtime error"), std::string::npos) << missing.stderr_text;
  EXPECT_EQ(Beeps(ReadFile(dir / "sound.log")), 6);  // the error beeps after each Enter
  EXPECT_TRUE(fs::is_symlink(home / "drive-a"));
  EXPECT_FALSE(fs::exists(dir / "media"));

  fs::create_directories(stick);
  const RunResult mounted = RunScripted("catedit", dir.path(), "<Enter>Quiz<Enter>8", env);
  EXPECT_EQ(mounted.exit_code, 0) << mounted.stderr_text;
  EXPECT_EQ(ReadFile(stick / "DISKNAME.TRV"), "Quiz\r\n");
}

}  // namespace
