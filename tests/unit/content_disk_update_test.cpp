// The save transaction of a data disk: every way a step can fail, on injected faults and on a
// really full small disk, leaves the disk whole with its old files or its new ones; and the
// disk is read again under the lock, so a change made meanwhile stays and another disk is seen.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "content/category_files.h"
#include "content/disk_update.h"
#include "content/records.h"
#include "platform/files.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;
using Files = std::map<std::string, std::string>;
namespace dos = platform::dos;

const std::string kOldList = "Birds\r\n\r\n\r\n\r\n\r\n\r\n";
const std::string kNewList = "Birds\r\nCapitals\r\n\r\n\r\n\r\n\r\n";
const std::string kOldCat2 = " 5\r\nLeft by a deleted category\r\n";

content::CategoryRecord Category(int n) {
  content::CategoryRecord category;
  category.count_text = content::QuestionCountText(n);
  for (int i = 0; i < n; ++i) {
    category.questions[static_cast<std::size_t>(i)] = {std::string(90, 'q'),
                                                       {"Right", "W1", "W2", "W3"}};
  }
  return category;
}

Files Disk(const fs::path& folder) {
  Files files;
  for (const auto& e : fs::directory_iterator(folder))
    files[e.path().filename().string()] = ReadFile(e.path());
  return files;
}

// Drive B: a data disk "Quiz" with Birds in slot 1 and the file of a deleted category in slot 2.
class DiskUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("TRIVIA_DRIVE_B", drive_.c_str(), 1); }
  void TearDown() override {
    (void)platform::file_test::SetFaults("");
    ::unsetenv("TRIVIA_DRIVE_B");
  }
  void MakeDisk() {
    fs::create_directories(drive_);
    WriteFile(drive_ / "DISKNAME.TRV", "Quiz\r\n");
    WriteFile(drive_ / "CATEGORY.TRV", kOldList);
    WriteFile(drive_ / "Cat1.trv", content::CategoryFileBytes(Category(5)));
    WriteFile(drive_ / "Cat2.trv", kOldCat2);
  }
  // Saves a new category of n questions as the editor does; the DOS code, or -1 for another disk.
  int SaveNew(int n = 7) {
    content::DiskUpdate update;
    if (int rc = update.Begin("B"); rc != dos::kOk) return rc;
    if (!update.IsDisk("Quiz")) return -1;
    const int slot = content::FirstFreeSlot(update.list);
    update.list.names[static_cast<std::size_t>(slot - 1)] = "Capitals";
    update.PutCategory(slot, Category(n));
    return update.Commit();
  }
  Files NewDisk(int n = 7) {
    Files files = old_;
    files["CATEGORY.TRV"] = kNewList;
    files["Cat2.trv"] = content::CategoryFileBytes(Category(n));
    return files;
  }

  testing_support::ScratchDir scratch_;
  fs::path drive_ = scratch_ / "drive-b";
  Files old_;
};

TEST_F(DiskUpdateTest, EveryFailingStepLeavesTheOldDiskWhole) {
  // Steps 1 are the category file's, steps 2 the list's; a failed rename of the list comes after
  // the category file is in place, which is then put back.
  const char* const plans[] = {"create:1",      "create:2",        "create:2:EDQUOT", "write:1",
                               "write:2:EFBIG", "flush:1:EIO",     "flush:2",         "rename:1",
                               "rename:2",      "rename:2:EACCES", "open:1:EIO",      "open:3"};
  for (const char* plan : plans) {
    SCOPED_TRACE(plan);
    fs::remove_all(drive_);
    MakeDisk();
    old_ = Disk(drive_);
    ASSERT_TRUE(platform::file_test::SetFaults(plan));
    EXPECT_NE(SaveNew(), dos::kOk);
    EXPECT_EQ(Disk(drive_), old_);  // no temporary file either
    ASSERT_TRUE(platform::file_test::SetFaults(""));
    EXPECT_EQ(SaveNew(), dos::kOk);
    EXPECT_EQ(Disk(drive_), NewDisk());
  }
}

TEST_F(DiskUpdateTest, AWriteProtectedDiskKeepsEverything) {
  MakeDisk();
  old_ = Disk(drive_);
  fs::permissions(drive_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(SaveNew(), dos::kAccessDenied);
  fs::permissions(drive_, fs::perms::owner_all);
  EXPECT_EQ(Disk(drive_), old_);
}

// The disk as it is at the save, not as it was when the menu came up.
TEST_F(DiskUpdateTest, TheDiskIsReadAgainAtTheSave) {
  struct Case {
    const char* name;
    std::function<void()> change;  // what another program or the user did meanwhile
    int result;
    bool folder_after;
  } cases[] = {
      {"another program saved into slot 2: ours goes to slot 3",
       [&] { WriteFile(drive_ / "CATEGORY.TRV", "Birds\r\nFauna\r\n\r\n\r\n\r\n\r\n"); }, dos::kOk,
       true},
      {"another disk", [&] { WriteFile(drive_ / "DISKNAME.TRV", "Other\r\n"); }, -1, true},
      {"a blank disk",
       [&] {
         fs::remove_all(drive_);
         fs::create_directories(drive_);
       },
       -1, true},
      {"a list without its disk name", [&] { fs::remove(drive_ / "DISKNAME.TRV"); }, -1, true},
      {"no disk: the folder is gone and is not made again", [&] { fs::remove_all(drive_); },
       dos::kPathNotFound, false},
      {"a dangling link in its place",
       [&] {
         fs::remove_all(drive_);
         fs::create_directory_symlink(scratch_ / "unmounted", drive_);
       },
       dos::kPathNotFound, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(drive_);
    MakeDisk();
    c.change();
    const Files before = fs::is_directory(drive_) ? Disk(drive_) : Files{};
    EXPECT_EQ(SaveNew(), c.result);
    EXPECT_EQ(fs::is_directory(drive_), c.folder_after);
    if (c.result == dos::kOk) {
      EXPECT_EQ(ReadFile(drive_ / "CATEGORY.TRV"), "Birds\r\nFauna\r\nCapitals\r\n\r\n\r\n\r\n");
      EXPECT_EQ(ReadFile(drive_ / "Cat3.trv"), content::CategoryFileBytes(Category(7)));
    } else if (c.folder_after) {
      EXPECT_EQ(Disk(drive_), before);
    }
  }
}

// A program killed between writing its new files and putting them in place leaves them under
// their temporary names; the next save clears them away, and nothing else.
TEST_F(DiskUpdateTest, NewFilesLeftByAKilledSaveAreClearedByTheNext) {
  MakeDisk();
  WriteFile(drive_ / ".Cat3.trv.Ab12Cd", "half");
  WriteFile(drive_ / ".CATEGORY.TRV.zz99ZZ", "half");
  WriteFile(drive_ / ".notes.txt.Ab12Cd", "the user's own");
  WriteFile(drive_ / ".Cat3.trv", "no temporary name");
  EXPECT_EQ(SaveNew(), dos::kOk);
  EXPECT_FALSE(fs::exists(drive_ / ".Cat3.trv.Ab12Cd"));
  EXPECT_FALSE(fs::exists(drive_ / ".CATEGORY.TRV.zz99ZZ"));
  EXPECT_TRUE(fs::exists(drive_ / ".notes.txt.Ab12Cd"));
  EXPECT_TRUE(fs::exists(drive_ / ".Cat3.trv"));
}

TEST(FirstFreeSlot, OnlyAnEmptyNameIsFree) {
  struct Case {
    std::array<std::string, 6> names;
    int slot;
  } cases[] = {
      {{"", "", "", "", "", ""}, 1},
      {{"A", "", "C", "", "", ""}, 2},
      {{"   ", "", "", "", "", ""}, 2},  // a name of blanks shows as used, so it is kept
      {{"A", "B", "C", "D", "E", " "}, 0},
  };
  for (const Case& c : cases) {
    content::CategoryList list;
    list.names = c.names;
    EXPECT_EQ(content::FirstFreeSlot(list), c.slot);
  }
}

// A small disk that really fills: a tmpfs of a few pages or a few inodes, where the category file
// fits and the list's new copy does not (or neither does). Needs the right to mount, which root
// has here; elsewhere the injected faults above stand in.
class FullDiskTest : public DiskUpdateTest {
 protected:
  bool Mount(const std::string& options) {
    fs::create_directories(drive_);
    if (::mount("tmpfs", drive_.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    mounted_ = true;
    return true;
  }
  void TearDown() override {
    if (mounted_) ::umount(drive_.c_str());
    DiskUpdateTest::TearDown();
  }
  bool mounted_ = false;
};

TEST_F(FullDiskTest, NoFreeSpaceOrInodeForTheNewFilesLeavesTheOldDisk) {
  // A category of 50 questions needs a few pages; the list one. From no room at all to room for
  // everything, in page steps: each save either lands whole or leaves the disk as it was.
  constexpr int kPage = 4096;
  constexpr int kPages = 24;
  if (!Mount("size=" + std::to_string(kPages * kPage))) GTEST_SKIP() << "cannot mount a tmpfs here";
  bool landed = false;
  bool refused = false;
  for (int free_pages = 0; free_pages <= 8 && !landed; ++free_pages) {
    SCOPED_TRACE("free pages: " + std::to_string(free_pages));
    for (const auto& e : fs::directory_iterator(drive_)) fs::remove_all(e.path());
    MakeDisk();
    // Fills the disk to the last byte, then frees the pages asked for.
    {
      std::FILE* f = std::fopen((drive_ / "filler").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      const std::string block(kPage, 'x');
      while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
      }
      std::fclose(f);
      fs::resize_file(drive_ / "filler", fs::file_size(drive_ / "filler") -
                                             static_cast<std::uintmax_t>(free_pages) * kPage);
    }
    old_ = Disk(drive_);
    const int rc = SaveNew(50);
    if (rc == dos::kOk) {
      landed = true;
      EXPECT_EQ(Disk(drive_), NewDisk(50));
    } else {
      refused = true;
      EXPECT_EQ(rc, dos::kDiskWriteError);
      EXPECT_EQ(Disk(drive_), old_);
    }
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(landed);
}

TEST_F(FullDiskTest, OneFreeInodeTakesTheCategoryFileButNotTheList) {
  // The root folder and the four files of the disk use five inodes; one more is free.
  if (!Mount("size=1m,nr_inodes=6")) GTEST_SKIP() << "cannot mount a tmpfs here";
  MakeDisk();
  old_ = Disk(drive_);
  EXPECT_EQ(SaveNew(), dos::kDiskWriteError);
  EXPECT_EQ(Disk(drive_), old_);
  fs::remove(drive_ / "Cat2.trv");  // room for both new files now
  old_ = Disk(drive_);
  EXPECT_EQ(SaveNew(), dos::kOk);
  EXPECT_EQ(ReadFile(drive_ / "CATEGORY.TRV"), kNewList);
}

}  // namespace
