// Scripted runs of the editor: start-up, the data disk prompt, naming a fresh disk, the main
// menu's exit codes and what bad disks and settings do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

const std::string kThreeErrorBeeps = "0 200\n40 0\n40 200\n80 0\n80 200\n120 0\n";
const std::string kSixFreeSlots = "\r\n\r\n\r\n\r\n\r\n\r\n";

class CateditMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramDisk(dir_.path());
    WriteFile(dir_ / "datadisk", "A\r\n");
    fs::create_directories(data_);
  }
  RunResult Run(const std::string& keys, std::map<std::string, std::string> env = {}) {
    env.emplace("TRIVIA_SOUND_LOG", (dir_ / "sound.log").string());
    env.emplace("TRIVIA_SCREEN", (dir_ / "final.png").string());
    env.emplace("TRIVIA_PRINTER", (dir_ / "printer.out").string());
    return RunScripted("catedit", dir_.path(), keys, env);
  }
  std::vector<std::uint8_t> FinalScreen() { return ReadScreenPicture(dir_ / "final.png"); }
  void DataDisk(const std::string& list, const std::string& name = "Quiz\r\n") {
    WriteFile(data_ / "CATEGORY.TRV", list);
    WriteFile(data_ / "DISKNAME.TRV", name);
  }
  std::vector<std::string> DataFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  ScratchDir dir_;
  fs::path data_ = dir_ / "drive-a";
};

TEST_F(CateditMenu, ExitCodesTellTheLauncherWhatComesNext) {
  DataDisk("Birds\r\n");
  struct Case {
    const char* keys;
    int code;
  } cases[] = {
      {"<Esc>", 1},            // at the very first prompt: no menu
      {"<Enter>8", 0},         // Quit
      {"<Enter>7", 1},         // Play game
      {"<Enter><Esc>", 1},     // Esc in the menu asks for the game too
      {"<Enter><ext 56>", 0},  // an extended key acts by its scan code: 56 is "8"
      {"<Enter>x9", 250},      // keys not offered are ignored
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.keys);
    EXPECT_EQ(r.exit_code, c.code) << c.keys << ": " << r.stderr_text;
    EXPECT_EQ(ReadFile(dir_ / "sound.log"), "") << c.keys;
  }
  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"), "Birds\r\n");  // nobody wrote
}

TEST_F(CateditMenu, TheMenuShowsTheDiskAndDimsWhatCannotBeChosen) {
  DataDisk("Birds\r\n\r\nTrees\r\n");
  ASSERT_EQ(Run("<Enter>").exit_code, 250);
  const auto menu = FinalScreen();
  ASSERT_EQ(menu.size(), 320u * 200u);
  EXPECT_TRUE(TextAt(menu, 73, 6, "Categories on disk: Quiz", 3));
  EXPECT_TRUE(TextAt(menu, 73, 20, "1 Birds", 3));
  EXPECT_TRUE(TextAt(menu, 73, 30, "2", 3));
  EXPECT_TRUE(TextAt(menu, 73, 40, "3 Trees", 3));
  EXPECT_TRUE(TextAt(menu, 196, 20, "4", 3));
  EXPECT_TRUE(TextAt(menu, 73, 60, "1  Create new category", 3));
  EXPECT_TRUE(TextAt(menu, 73, 158, "8  Quit", 3));
  EXPECT_TRUE(TextAt(menu, 103, 180, "Press number to choose.", 3));
  EXPECT_TRUE(TextAt(menu, 10, 58, "EDITOR", 0));

  // A full list (a name of blanks counts as used) dims entry 1 and ignores its key; an empty
  // list dims entries 2 to 5 and ignores theirs. The dimmed screens differ only in those rows.
  DataDisk("A\r\nB\r\nC\r\nD\r\nE\r\n  \r\n");
  ASSERT_EQ(Run("<Enter>").exit_code, 250);
  const auto full = FinalScreen();
  ASSERT_EQ(Run("<Enter>1").exit_code, 250);
  EXPECT_EQ(FinalScreen(), full) << "1 was taken with a full list";
  DataDisk("");
  ASSERT_EQ(Run("<Enter>").exit_code, 250);
  const auto empty = FinalScreen();
  ASSERT_EQ(Run("<Enter>2345").exit_code, 250);
  EXPECT_EQ(FinalScreen(), empty) << "2 to 5 were taken with an empty list";

  auto rows_differ = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                        int y1, int y2) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = 69; x <= 316; ++x) {
        if (a[static_cast<std::size_t>(y * 320 + x)] != b[static_cast<std::size_t>(y * 320 + x)])
          return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(rows_differ(menu, full, 60, 67));
  EXPECT_FALSE(rows_differ(menu, full, 74, 175));
  EXPECT_FALSE(rows_differ(menu, empty, 60, 67));
  EXPECT_TRUE(rows_differ(menu, empty, 74, 123));
  EXPECT_FALSE(rows_differ(menu, empty, 130, 175));
}

TEST_F(CateditMenu, AFreshDiskIsNamedWithAnEmptyList) {
  RunResult r = Run("<Enter>Science<Enter>8");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(ReadFile(data_ / "DISKNAME.TRV"), "Science\r\n");
  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"), kSixFreeSlots);
  EXPECT_EQ(ReadFile(dir_ / "sound.log"), kThreeErrorBeeps);  // the failed read of the list

  // Esc, an empty name or blanks name nothing and write nothing: the prompt comes back.
  for (const char* keys : {"<Enter><Esc><Esc>", "<Enter><Enter><Esc>", "<Enter>   <Enter><Esc>"}) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    r = Run(keys);
    EXPECT_EQ(r.exit_code, 1) << keys;
    EXPECT_TRUE(DataFiles().empty()) << keys;
  }
}

TEST_F(CateditMenu, ChangingTheDataDiskAndCancellingKeepsTheMenu) {
  DataDisk("Birds\r\n");
  ASSERT_EQ(Run("<Enter>").exit_code, 250);
  const auto menu = FinalScreen();
  ASSERT_EQ(Run("<Enter>6<Esc>").exit_code, 250);
  EXPECT_EQ(FinalScreen(), menu);
  // Accepting the disk again reads it afresh.
  ASSERT_EQ(Run("<Enter>6<Enter>").exit_code, 250);
  EXPECT_EQ(FinalScreen(), menu);
}

TEST_F(CateditMenu, TheProgramDiskIsNeverTakenForADataDisk) {
  // Data drive = program drive (C), in either case, or an empty line, which names the program
  // disk's own folder: WRONG DISK and the prompt again, never the naming screen; Esc leaves.
  for (const char* line : {"C\r\n", "c\r\n", "\r\n"}) {
    WriteFile(dir_ / "datadisk", line);
    const std::string list_before = ReadFile(dir_ / "CATEGORY.TRV");
    RunResult r = Run("<Enter>");
    EXPECT_EQ(r.exit_code, 250) << line;
    EXPECT_EQ(ReadFile(dir_ / "sound.log"), kThreeErrorBeeps) << line;
    r = Run("<Enter><Enter><Esc>");
    EXPECT_EQ(r.exit_code, 1) << line;  // the program-disk check finds its marker: no trap
    EXPECT_EQ(ReadFile(dir_ / "CATEGORY.TRV"), list_before) << line;
    EXPECT_FALSE(fs::exists(dir_ / "DISKNAME.TRV")) << line;
  }
}

TEST_F(CateditMenu, DriveTextsThatNameNoDriveAreRefusedWithoutWriting) {
  // The program disk sits one level down in the scratch folder, so "../x" would land where the
  // test can see it, whatever else the machine's temporary folder holds.
  const fs::path program = dir_ / "program";
  CopyProgramDisk(program);
  for (const char* line : {"A:\r\n", "../x\r\n", "/etc\r\n", "AB\r\n"}) {
    WriteFile(program / "datadisk", line);
    const RunResult r = RunScripted(
        "catedit", program, "<Enter><Esc>",
        {{"TRIVIA_SOUND_LOG", (dir_ / "sound.log").string()}, {"TRIVIA_DRIVE_A", data_.string()}});
    EXPECT_EQ(r.exit_code, 1) << line << r.stderr_text;
    EXPECT_EQ(ReadFile(dir_ / "sound.log"), kThreeErrorBeeps) << line;
    EXPECT_FALSE(fs::exists(program / "DISKNAME.TRV")) << line;
    EXPECT_FALSE(fs::exists(dir_ / "x")) << line;
  }
  EXPECT_TRUE(DataFiles().empty());
}

TEST_F(CateditMenu, UnreadableDataDisksAreRefusedAndReadOnlyOnesFailToBeNamed) {
  // A missing folder is an empty drive: beeps, prompt again.
  RunResult r = Run("<Enter><Esc>", {{"TRIVIA_DRIVE_A", (dir_ / "no" / "such").string()}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(ReadFile(dir_ / "sound.log"), kThreeErrorBeeps);
  EXPECT_FALSE(fs::exists(dir_ / "no"));

  // A write-protected blank disk: naming it is an unhandled write error.
  fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
  r = Run("<Enter>Quiz<Enter>");
  fs::permissions(data_, fs::perms::owner_all);
  EXPECT_EQ(r.exit_code, 5) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("Runtime error 5"), std::string::npos);
  EXPECT_TRUE(DataFiles().empty());
}

TEST_F(CateditMenu, BrokenDataDiskFiles) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* keys;
    int code;
    const char* first_slot;  // shown at (73, 20) when the menu comes up
  } cases[] = {
      {"three lines",
       [](const fs::path& d) { WriteFile(d / "CATEGORY.TRV", "Birds\r\nFish\r\nTrees\r\n"); },
       "<Enter>", 250, "1 Birds"},
      {"overlong names are cut to 12",
       [](const fs::path& d) { WriteFile(d / "CATEGORY.TRV", std::string(20, 'N') + "\r\nB\r\n"); },
       "<Enter>", 250, "1 NNNNNNNNNNNN"},
      {"binary",
       [](const fs::path& d) {
         WriteFile(d / "CATEGORY.TRV", std::string("\0\xff\x01\r\n\x1a", 6));
       },
       "<Enter>8", 0, nullptr},
      {"no disk name beside the list",
       [](const fs::path& d) {
         WriteFile(d / "CATEGORY.TRV", "Birds\r\n");
         fs::remove(d / "DISKNAME.TRV");
       },
       "<Enter>", 2, nullptr},
      {"category file missing",
       [](const fs::path& d) { WriteFile(d / "CATEGORY.TRV", "Birds\r\n"); }, "<Enter>21", 2,
       nullptr},
      {"category file missing when printing",
       [](const fs::path& d) { WriteFile(d / "CATEGORY.TRV", "Birds\r\n"); }, "<Enter>31", 2,
       nullptr},
  };
  for (const Case& c : cases) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    WriteFile(data_ / "DISKNAME.TRV", "Quiz\r\n");
    c.make(data_);
    const RunResult r = Run(c.keys);
    EXPECT_EQ(r.exit_code, c.code) << c.name << ": " << r.stderr_text;
    if (c.code != 0 && c.code != 250) {
      EXPECT_NE(r.stderr_text.find("Runtime error " + std::to_string(c.code)), std::string::npos)
          << c.name;
    }
    if (c.first_slot) {
      EXPECT_TRUE(TextAt(FinalScreen(), 73, 20, c.first_slot, 3)) << c.name;
    }
  }
}

TEST_F(CateditMenu, MissingStartUpFilesEndWithTheirErrorNumber) {
  for (const char* file : {"edpics.img", "datadisk"}) {
    ScratchDir d;
    CopyProgramDisk(d.path());
    WriteFile(d / "datadisk", "A\r\n");
    fs::remove(d / file);
    const RunResult r = RunScripted("catedit", d.path(), "<Esc>");
    EXPECT_EQ(r.exit_code, 2) << file;
    EXPECT_NE(r.stderr_text.find("Runtime error 2"), std::string::npos) << file;
  }
}

}  // namespace
