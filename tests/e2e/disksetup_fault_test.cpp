// disksetup's rewrite of `datadisk` with each step failing in turn (TRIVIA_FAULT), on a full disk
// and on a write-protected program disk: the old file stays whole, no temporary file is left, and
// the program ends with the error's number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

// The names in the program disk folder that are not regular files of the disk: temporaries.
int LeftOver(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    n += e.path().filename().string().front() == '.' ? 1 : 0;
  return n;
}

TEST(DisksetupFaults, AFailedRewriteKeepsTheOldDatadisk) {
  struct Case {
    const char* fault;
    int exit_code;
  } cases[] = {
      {"create:1", 101}, {"create:1:EACCES", 5},  {"write:1", 101},  {"write:1:EFBIG", 101},
      {"flush:1", 101},  {"flush:1:EDQUOT", 101}, {"rename:1", 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchDir dir;
    WriteFile(dir / "datadisk", "B:\r\n");
    // Right moves B to C; Enter writes C: back.
    const RunResult r =
        RunScripted("disksetup", dir.path(), "<Right><Enter>", {{"TRIVIA_FAULT", c.fault}});
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_NE(r.stderr_text.find("Runtime error " + std::to_string(c.exit_code)), std::string::npos)
        << r.stderr_text;
    EXPECT_EQ(ReadFile(dir / "datadisk"), "B:\r\n");
    EXPECT_EQ(LeftOver(dir.path()), 1);  // the key script
    // Without the fault the same keys write the new letter.
    EXPECT_EQ(RunScripted("disksetup", dir.path(), "<Right><Enter>").exit_code, 0);
    EXPECT_EQ(ReadFile(dir / "datadisk"), "C:\r\n");
  }
}

TEST(DisksetupFaults, AWriteProtectedProgramDiskKeepsItsDatadisk) {
  ScratchDir dir;
  WriteFile(dir / "datadisk", "A\r\n");
  const fs::path keys = dir / "keys";
  WriteFile(keys, "<Right><Enter>");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const RunResult r =
      RunCommand({ProgramPath("disksetup")}, dir.path(), {{"TRIVIA_KEYS", keys.string()}});
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_NE(r.stderr_text.find("Runtime error 5"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(ReadFile(dir / "datadisk"), "A\r\n");
}

}  // namespace
