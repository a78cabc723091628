// Every way catedit writes to a data disk, with each step of each file write failing in turn
// (TRIVIA_FAULT: the nth create, write, flush or rename of the file layer), on a full disk and on
// a write-protected one. The disk then holds, whole, either the old files or the new ones, never
// a mix within a file and never a temporary file; the editor goes on where it may, and otherwise
// ends with the error's number.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Files = std::map<std::string, std::string>;

const std::string kFreeSlots = "\r\n\r\n\r\n\r\n\r\n";  // slots 2 to 6
const std::string kList = "Birds\r\n" + kFreeSlots;
const std::string kOldFile = " 5\r\nAn old deleted category\r\n";

int Beeps(const std::string& sound_log) {
  int n = 0;
  for (std::size_t at = 0; (at = sound_log.find(" 200\n", at)) != std::string::npos; ++at) ++n;
  return n;
}

class CateditFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramDisk(dir_.path());
    WriteFile(dir_ / "datadisk", "A\r\n");
    fs::create_directories(data_);
  }
  void DataDisk() {
    WriteFile(data_ / "DISKNAME.TRV", "Quiz\r\n");
    WriteFile(data_ / "CATEGORY.TRV", kList);
    WriteFile(data_ / "Cat1.trv", FiveSavedQuestions());
    WriteFile(data_ / "Cat2.trv", kOldFile);  // left by a deleted category: slot 2 is free
  }
  RunResult Run(const std::string& keys, const std::string& fault) {
    const RunResult r = RunScripted("catedit", dir_.path(), keys,
                                    {{"TRIVIA_FAULT", fault},
                                     {"TRIVIA_SOUND_LOG", (dir_ / "sound.log").string()},
                                     {"TRIVIA_SCREEN", (dir_ / "final.png").string()}});
    final_ = ReadScreenPicture(dir_ / "final.png");
    return r;
  }
  // The files of the data disk; a temporary file left behind shows up under its own name.
  Files Disk() const {
    Files files;
    for (const auto& e : fs::directory_iterator(data_))
      files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }
  std::string Sounds() const { return ReadFile(dir_ / "sound.log"); }

  ScratchDir dir_;
  fs::path data_ = dir_ / "drive-a";
  std::vector<std::uint8_t> final_;
};

// Saving a new category is one change of the disk: its file and the list are both written whole
// before either replaces the old one. Whichever step fails, the box shows, the disk keeps its old
// file and list, the questions stay, and saving again then goes through.
TEST_F(CateditFaults, SavingACategoryWithItsList) {
  const std::string save = "<Enter>1Capitals<Enter>" + FiveTypedQuestions() + "<F3>1";
  const Files old_disk = [&] {
    DataDisk();
    return Disk();
  }();
  Files new_disk = old_disk;
  new_disk["Cat2.trv"] = FiveSavedQuestions();
  new_disk["CATEGORY.TRV"] = "Birds\r\nCapitals\r\n\r\n\r\n\r\n\r\n";

  struct Case {
    const char* fault;
    const char* box;
  } cases[] = {
      {"create:1", "Disk error 101."},
      {"create:1:EACCES", "Disk error 5."},
      {"write:1", "Disk error 101."},
      {"flush:1", "Disk error 101."},
      {"flush:1:EIO", "Disk error 101."},
      {"rename:1", "Disk error 101."},
      // The list's own steps, after the category file is whole on the disk.
      {"create:2", "Disk error 101."},
      {"create:2:EROFS", "Disk error 5."},
      {"write:2", "Disk error 101."},
      {"flush:2", "Disk error 101."},
      // The category file is in place when the list fails: it is put back as it was.
      {"rename:2", "Disk error 101."},
      {"rename:2:EIO", "Disk error 101."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    DataDisk();
    EXPECT_EQ(Run(save, c.fault).exit_code, 250);
    EXPECT_TRUE(TextAt(final_, 80, 100, c.box, 3));
    EXPECT_TRUE(TextAt(final_, 80, 110, "Category not saved.", 3));
    EXPECT_EQ(Beeps(Sounds()), 3);
    EXPECT_EQ(Disk(), old_disk);
    const RunResult r = Run(save + "<Enter>18", c.fault);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_EQ(Disk(), new_disk);
  }
}

// Renaming and deleting change the list alone, as one change of the list the disk holds then:
// any failing step gives the error beeps and the editor goes on with the change in memory; the
// disk keeps its old list.
TEST_F(CateditFaults, RenamingAndDeleting) {
  const char* const faults[] = {"",        "create:1", "create:1:EDQUOT", "write:1",
                                "flush:1", "rename:1", "rename:1:EACCES"};
  for (const char* keys : {"<Enter>51Fauna<Enter>8", "<Enter>4118"}) {
    for (const char* fault : faults) {
      SCOPED_TRACE(std::string(keys) + " " + fault);
      DataDisk();
      const Files old_disk = Disk();
      const RunResult r = Run(keys, fault);
      EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
      if (*fault == '\0') {  // the check of the cases: without a fault the list changes
        EXPECT_NE(Disk(), old_disk);
        continue;
      }
      EXPECT_EQ(Disk(), old_disk);
      EXPECT_EQ(Beeps(Sounds()), 3);
    }
  }
}

TEST_F(CateditFaults, AWriteProtectedDiskKeepsItsListOnRenameAndDelete) {
  for (const char* keys : {"<Enter>51Fauna<Enter>8", "<Enter>4118"}) {
    SCOPED_TRACE(keys);
    DataDisk();
    const Files old_disk = Disk();
    fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
    const RunResult r = Run(keys, "");
    fs::permissions(data_, fs::perms::owner_all);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_EQ(Beeps(Sounds()), 3);
    EXPECT_EQ(Disk(), old_disk);
  }
}

// Naming a fresh disk writes DISKNAME.TRV and CATEGORY.TRV as one change; no step may fail, so
// each failure ends the editor with its number, and the disk is left blank, to be named again.
TEST_F(CateditFaults, NamingAFreshDisk) {
  const std::string name = "<Enter>Quiz<Enter>8";
  const Files named = {{"DISKNAME.TRV", "Quiz\r\n"}, {"CATEGORY.TRV", "\r\n\r\n\r\n\r\n\r\n\r\n"}};
  struct Case {
    const char* fault;
    int exit_code;
    Files disk;
  } cases[] = {
      {"create:1", 101, {}}, {"create:1:EACCES", 5, {}}, {"write:1", 101, {}},
      {"flush:1", 101, {}},  {"rename:1", 101, {}},      {"create:2", 101, {}},
      {"write:2", 101, {}},  {"flush:2", 101, {}},       {"rename:2:EIO", 101, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::remove_all(data_);
    fs::create_directories(data_);
    const RunResult r = Run(name, c.fault);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_NE(r.stderr_text.find("Runtime error " + std::to_string(c.exit_code)), std::string::npos)
        << r.stderr_text;
    EXPECT_EQ(Disk(), c.disk);
    EXPECT_EQ(Run(name, "").exit_code, 0);
    EXPECT_EQ(Disk(), named);
  }
  // A write-protected blank disk: its name cannot be written.
  fs::remove_all(data_);
  fs::create_directories(data_);
  fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
  const RunResult r = Run(name, "");
  fs::permissions(data_, fs::perms::owner_all);
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_NE(r.stderr_text.find("Runtime error 5"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(Disk(), Files{});
}

}  // namespace
