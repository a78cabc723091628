// The launcher: which program runs after which exit code.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

// Stand-in programs: each run appends its name to runs.log, prints the next line of its stderr
// plan to stderr and ends with the next code of codes.txt.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "ship");
    WriteFile(dir_ / "ship" / "Trivia.exe", "marker");
    for (const char* program : {"trivia", "catedit"}) {
      const fs::path stub = dir_ / "bin" / program;
      WriteFile(stub, std::string("#!/bin/sh\n"
                                  "echo ") + program + " >> \"$RUNS\"\n"
                                  "code=$(head -n 1 \"$CODES\"); sed -i 1d \"$CODES\"\n"
                                  "[ \"$code\" = graphics ] && { echo 'Graphics error: none' >&2; exit 1; }\n"
                                  "exit \"$code\"\n");
      fs::permissions(stub, fs::perms::owner_all);
    }
  }
  RunResult Launch(const std::string& codes) {
    WriteFile(dir_ / "codes.txt", codes);
    return RunCommand({std::string(TRIVIA_SOURCE_DIR) + "/tools/launcher/quimbaly",
                       (dir_ / "bin").string(), (dir_ / "ship").string()},
                      dir_.path(),
                      {{"RUNS", (dir_ / "runs.log").string()},
                       {"CODES", (dir_ / "codes.txt").string()},
                       {"XDG_DATA_HOME", (dir_ / "data").string()}});
  }
  ScratchDir dir_;
};

TEST_F(LauncherTest, CodeOneHandsOverAndZeroEnds) {
  const RunResult r = Launch("1\n1\n1\n0\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "runs.log"), "trivia\ncatedit\ntrivia\ncatedit\n");
  // The programs ran in the user's program disk, laid out from the shipped files.
  const fs::path disk = dir_ / "data" / "quimbaly-trivia" / "program-disk";
  EXPECT_TRUE(fs::exists(disk / "Trivia.exe"));
  EXPECT_EQ(ReadFile(disk / "datadisk"), "A\r\n");
}

TEST_F(LauncherTest, OtherCodesStopWithTheProgramsReport) {
  const RunResult r = Launch("1\n2\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(ReadFile(dir_ / "runs.log"), "trivia\ncatedit\n");
  EXPECT_NE(r.stderr_text.find("catedit ended with code 2"), std::string::npos) << r.stderr_text;
}

TEST_F(LauncherTest, NoBouncingWhenGraphicsCannotStart) {
  const RunResult r = Launch("graphics\n1\n1\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(ReadFile(dir_ / "runs.log"), "trivia\n");
  EXPECT_NE(r.stderr_text.find("Graphics error: none"), std::string::npos);
}

TEST_F(LauncherTest, TheUsersDataDiskChoiceSurvivesAStart) {
  const fs::path disk = dir_ / "data" / "quimbaly-trivia" / "program-disk";
  fs::create_directories(disk);
  WriteFile(disk / "datadisk", "B\r\n");
  WriteFile(dir_ / "ship" / "datadisk", "A\r\n");
  EXPECT_EQ(Launch("0\n").exit_code, 0);
  EXPECT_EQ(ReadFile(disk / "datadisk"), "B\r\n");
}

}  // namespace
