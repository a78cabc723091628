// disksetup under a file-size limit (ulimit -f): the rewrite of `datadisk` fails as on a full
// disk, with error 101, the old file kept and no temporary file left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

TEST(DiskSetupFileLimit, EndsAsAFullDiskDoes) {
  ScratchDir dir;
  WriteFile(dir / "datadisk", "A\r\n");
  WriteFile(dir / "keys", "<Right><Enter>");
  const RunResult r =
      RunCommand({"/bin/sh", "-c", "ulimit -f 0 && exec \"$0\"", ProgramPath("disksetup")},
                 dir.path(), {{"TRIVIA_KEYS", (dir / "keys").string()}});
  EXPECT_EQ(r.exit_code, 101) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("Runtime error 101"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(ReadFile(dir / "datadisk"), "A\r\n");
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "datadisk" || name == "keys") << "left behind: " << name;
  }
}

}  // namespace
