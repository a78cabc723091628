// A signal that ends the editor in the middle of saving a category: SIGHUP (its terminal closed),
// SIGTERM or SIGINT, raised as a step of the save starts (TRIVIA_FAULT names the step and the
// signal). The save goes on to its end and the editor ends at its next wait, with 128 + the
// signal: the disk holds the new files, whole, and no temporary file. Killed where it stood, it
// left a temporary file and no save.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Files = std::map<std::string, std::string>;

class CateditSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramDisk(dir_.path());
    WriteFile(dir_ / "datadisk", "A\r\n");
  }
  void DataDisk() {
    fs::remove_all(data_);
    fs::create_directories(data_);
    WriteFile(data_ / "DISKNAME.TRV", "Quiz\r\n");
    WriteFile(data_ / "CATEGORY.TRV", "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
    WriteFile(data_ / "Cat1.trv", FiveSavedQuestions());
  }
  // The files of the data disk; a temporary file left behind shows up under its own name.
  Files Disk() const {
    Files files;
    for (const auto& e : fs::directory_iterator(data_)) {
      files[e.path().filename().string()] = ReadFile(e.path());
    }
    return files;
  }
  Files Saved() const {
    return {{"DISKNAME.TRV", "Quiz\r\n"},
            {"CATEGORY.TRV", "Birds\r\nCapitals\r\n\r\n\r\n\r\n\r\n"},
            {"Cat1.trv", FiveSavedQuestions()},
            {"Cat2.trv", FiveSavedQuestions()}};
  }

  const std::string save_ = "<Enter>1Capitals<Enter>" + FiveTypedQuestions() +
                            "<F3>1"
                            "8";
  ScratchDir dir_;
  fs::path data_ = dir_ / "drive-a";
};

TEST_F(CateditSignals, ASaveThatASignalMeetsIsFinishedFirst) {
  const struct {
    const char* name;
    int number;
  } signals[] = {{"SIGHUP", SIGHUP}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
  // Each step of the category file (the first file written), and the list's last one.
  for (const char* step : {"create:1", "write:1", "flush:1", "rename:1", "rename:2"}) {
    for (const auto& sig : signals) {
      const std::string fault = std::string(step) + ":" + sig.name;
      SCOPED_TRACE(fault);
      DataDisk();
      const RunResult r = RunScripted("catedit", dir_.path(), save_, {{"TRIVIA_FAULT", fault}});
      EXPECT_EQ(r.exit_code, 128 + sig.number) << r.stderr_text;
      EXPECT_EQ(Disk(), Saved());
    }
  }
}

// A program started with SIGHUP ignored (nohup) keeps it so: the terminal may close under it.
TEST_F(CateditSignals, AHangUpIgnoredFromTheStartIsIgnored) {
  DataDisk();
  WriteFile(dir_ / "keys", save_);
  const RunResult r =
      RunCommand({"/usr/bin/nohup", ProgramPath("catedit")}, dir_.path(),
                 {{"TRIVIA_KEYS", (dir_ / "keys").string()}, {"TRIVIA_FAULT", "write:1:SIGHUP"}});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(Disk(), Saved());
}

}  // namespace
