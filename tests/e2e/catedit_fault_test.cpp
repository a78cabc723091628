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

// Five questions typed in the question editor, and the category file they make.
std::string FiveTyped() {
  std::string keys;
  for (int i = 1; i <= 5; ++i) keys += "Question " + std::to_string(i) + "<Enter>Right<Enter>W1<Enter>W2<Enter>W3<Enter>";
  return keys;
}
std::string FiveSaved() {
  std::string file = " 5\r\n";
  for (int i = 1; i <= 5; ++i) {
    std::string q = "Question " + std::to_string(i);
    q.resize(90, ' ');
    file += q + "\r\nRight\r\nW1\r\nW2\r\nW3\r\n";
  }
  return file;
}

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
    WriteFile(data_ / "Cat1.trv", FiveSaved());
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
    for (const auto& e : fs::directory_iterator(data_)) files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }
  std::string Sounds() const { return ReadFile(dir_ / "sound.log"); }

  ScratchDir dir_;
  fs::path data_ = dir_ / "drive-a";
  std::vector<std::uint8_t> final_;
};

// Saving a new category writes its file first, then the list. The steps of the category file
// show the box and keep the questions (saving again then works); a list that cannot be created
// gives the error beeps and the editor goes on; a list that fails later ends the editor.
TEST_F(CateditFaults, SavingACategoryWithItsList) {
  const std::string save = "<Enter>1Capitals<Enter>" + FiveTyped() + "<F3>1";
  const Files old_disk = [&] { DataDisk(); return Disk(); }();
  Files new_disk = old_disk;
  new_disk["Cat2.trv"] = FiveSaved();
  new_disk["CATEGORY.TRV"] = "Birds\r\nCapitals\r\n\r\n\r\n\r\n\r\n";
  Files file_only = old_disk;
  file_only["Cat2.trv"] = FiveSaved();

  struct Case {
    const char* fault;
    const char* box;  // the editor's message about the category file, or nothing
    int exit_code;    // after the rest of the keys
    const Files* disk;
  } cases[] = {
      {"create:1", "Disk error 101.", 0, &new_disk},
      {"create:1:EACCES", "Disk error 5.", 0, &new_disk},
      {"write:1", "Disk error 101.", 0, &new_disk},
      {"flush:1", "Disk error 101.", 0, &new_disk},
      {"flush:1:EIO", "Disk error 101.", 0, &new_disk},
      {"rename:1", "Disk error 101.", 0, &new_disk},
      {"create:2", nullptr, 0, &file_only},
      {"create:2:EROFS", nullptr, 0, &file_only},
      {"write:2", nullptr, 101, &file_only},
      {"flush:2", nullptr, 101, &file_only},
      {"rename:2", nullptr, 101, &file_only},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    DataDisk();
    if (c.box) {
      // The box, with the disk as it was; Enter, and the same save again goes through.
      EXPECT_EQ(Run(save, c.fault).exit_code, 250);
      EXPECT_TRUE(TextAt(final_, 80, 100, c.box, 3));
      EXPECT_TRUE(TextAt(final_, 80, 110, "Category not saved.", 3));
      EXPECT_EQ(Beeps(Sounds()), 3);
      EXPECT_EQ(Disk(), old_disk);
      const RunResult r = Run(save + "<Enter>18", c.fault);
      EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    } else if (c.exit_code == 0) {
      // The list cannot be created: the beeps, then the main menu.
      const RunResult r = Run(save + "8", c.fault);
      EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
      EXPECT_EQ(Beeps(Sounds()), 3);
    } else {
      const RunResult r = Run(save + "8", c.fault);
      EXPECT_EQ(r.exit_code, c.exit_code);
      EXPECT_NE(r.stderr_text.find("Runtime error " + std::to_string(c.exit_code)), std::string::npos)
          << r.stderr_text;
    }
    EXPECT_EQ(Disk(), *c.disk);
  }
}

// Renaming and deleting rewrite the list alone: a create that fails beeps and the editor goes on
// with the change in memory; any later step ends it. The disk keeps the old list either way.
TEST_F(CateditFaults, RenamingAndDeleting) {
  struct Case {
    const char* fault;
    int exit_code;
  } cases[] = {
      {"", 0},  // the check of the cases: without a fault the list changes
      {"create:1", 0}, {"create:1:EDQUOT", 0}, {"write:1", 101},
      {"flush:1", 101}, {"rename:1", 101}, {"rename:1:EACCES", 101},
  };
  for (const char* keys : {"<Enter>51Fauna<Enter>8", "<Enter>4118"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(keys) + " " + c.fault);
      DataDisk();
      const Files old_disk = Disk();
      const RunResult r = Run(keys, c.fault);
      EXPECT_EQ(r.exit_code, c.exit_code) << r.stderr_text;
      if (*c.fault == '\0') {
        EXPECT_NE(Disk(), old_disk);
        continue;
      }
      EXPECT_EQ(Disk(), old_disk);
      if (c.exit_code == 0) {
        EXPECT_EQ(Beeps(Sounds()), 3);
      } else {
        EXPECT_NE(r.stderr_text.find("Runtime error 101"), std::string::npos) << r.stderr_text;
      }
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

// Naming a fresh disk writes DISKNAME.TRV, then CATEGORY.TRV; no step may fail, so each failure
// ends the editor with its number. A disk left with a name but no list is still fresh: the next
// run names it again.
TEST_F(CateditFaults, NamingAFreshDisk) {
  const std::string name = "<Enter>Quiz<Enter>8";
  const Files named = {{"DISKNAME.TRV", "Quiz\r\n"}, {"CATEGORY.TRV", "\r\n\r\n\r\n\r\n\r\n\r\n"}};
  const Files name_only = {{"DISKNAME.TRV", "Quiz\r\n"}};
  struct Case {
    const char* fault;
    int exit_code;
    Files disk;
  } cases[] = {
      {"create:1", 101, {}},   {"create:1:EACCES", 5, {}}, {"write:1", 101, {}},
      {"flush:1", 101, {}},    {"rename:1", 101, {}},      {"create:2", 101, name_only},
      {"write:2", 101, name_only}, {"flush:2", 101, name_only}, {"rename:2:EIO", 101, name_only},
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
