// Two editors and quiztool saving to one shared data disk at the same moment, as a class would
// with a disk on a network folder: every save that reports success is on the disk, in a slot of
// its own, and the disk stays whole. TRIVIA_SHARED_ROUNDS sets the number of rounds (a long run
// by hand: TRIVIA_SHARED_ROUNDS=1000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

int Rounds() {
  const char* env = std::getenv("TRIVIA_SHARED_ROUNDS");
  return env && std::atoi(env) > 0 ? std::atoi(env) : 6;
}

TEST(SharedDisk, SavesAtTheSameMomentAreAllKept) {
  ScratchDir dir;
  const fs::path shared = dir / "shared";
  const fs::path desks[] = {dir / "desk-1", dir / "desk-2"};
  for (const fs::path& desk : desks) {
    CopyProgramDisk(desk);
    WriteFile(desk / "datadisk", "A\r\n");
  }
  std::string csv;
  for (int i = 1; i <= 5; ++i)
    csv += "Imported question " + std::to_string(i) + ",Right,W1,W2,W3\n";
  WriteFile(dir / "six.csv", csv);
  const std::map<std::string, std::string> env = {{"TRIVIA_DRIVE_A", shared.string()}};

  const int rounds = Rounds();
  int lost = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove_all(shared);
    fs::create_directories(shared);
    WriteFile(shared / "DISKNAME.TRV", "Class\r\n");
    WriteFile(shared / "CATEGORY.TRV", "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
    WriteFile(shared / "Cat1.trv", FiveSavedQuestions("Bird "));

    // Started together by one shell, so that no program waits for another to be started.
    std::string script;
    for (int n = 1; n <= 2; ++n) {
      const fs::path& desk = desks[n - 1];
      const std::string name = "Desk " + std::to_string(n);
      WriteFile(desk / ".keys",
                "<Enter>1" + name + "<Enter>" + FiveTypedQuestions(name + " question ") + "<F3>18");
      script += "(cd '" + desk.string() + "' && TRIVIA_KEYS=.keys '" + ProgramPath("catedit") +
                "'; echo $? > rc) 2> '" + desk.string() + "/err' &\n";
    }
    script += "('" + ProgramPath("quiztool") +
              "' import six.csv --slot 6 --name Six --disk A > /dev/null; "
              "echo $? > rc-tool) 2> err-tool &\nwait\n";
    const RunResult started = RunCommand({"/bin/sh", "-c", script}, dir.path(), env);
    ASSERT_EQ(started.exit_code, 0) << started.stderr_text;
    for (const fs::path& rc : {desks[0] / "rc", desks[1] / "rc", dir / "rc-tool"}) {
      EXPECT_EQ(ReadFile(rc), "0\n")
          << rc << ": "
          << ReadFile(rc.parent_path() / (rc.filename() == "rc" ? "err" : "err-tool"));
    }

    // Every name once, each slot's file holding its own questions, no temporary file.
    const std::string list = ReadFile(shared / "CATEGORY.TRV");
    std::set<std::string> names;
    std::map<std::string, int> slot_of;
    std::size_t at = 0;
    for (int slot = 1; slot <= 6; ++slot) {
      const std::size_t end = list.find("\r\n", at);
      ASSERT_NE(end, std::string::npos) << list;
      const std::string name = list.substr(at, end - at);
      if (!name.empty()) slot_of[name] = slot;
      at = end + 2;
    }
    for (const char* name : {"Birds", "Desk 1", "Desk 2", "Six"}) {
      if (!slot_of.count(name)) {
        ++lost;
        ADD_FAILURE() << name << " lost; the list is " << list;
        continue;
      }
      if (std::string(name).rfind("Desk", 0) == 0) {
        const std::string file =
            ReadFile(shared / ("Cat" + std::to_string(slot_of[name]) + ".trv"));
        EXPECT_NE(file.find(std::string(name) + " question 5"), std::string::npos) << name;
      }
    }
    EXPECT_EQ(slot_of["Six"], 6);
    for (const auto& e : fs::directory_iterator(shared)) {
      EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << e.path();
    }
    const RunResult check =
        RunCommand({ProgramPath("quiztool"), "check", "--disk", "A"}, dir.path(), env);
    EXPECT_EQ(check.exit_code, 0) << check.stderr_text;
  }
  std::printf("shared disk: %d rounds, %d saves lost\n", rounds, lost);
}

}  // namespace
