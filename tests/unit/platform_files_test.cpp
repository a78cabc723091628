#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/drive_lock.h"
#include "platform/files.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using platform::dos::kAccessDenied;
using platform::dos::kDiskWriteError;
using platform::dos::kFileNotFound;
using platform::dos::kInvalidDrive;
using platform::dos::kOk;
using platform::dos::kPathNotFound;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// Each test runs in a scratch program disk with drives A and B in folders of their own.
class DrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    fs::create_directories(dir_ / "disk");
    fs::create_directories(dir_ / "a");
    fs::current_path(dir_ / "disk");
    setenv("TRIVIA_DRIVE_A", (dir_ / "a").c_str(), 1);
    setenv("TRIVIA_DRIVE_B", (dir_ / "missing").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    unsetenv("TRIVIA_PROGRAM_DRIVE");
  }
  void TearDown() override {
    for (char letter = 'A'; letter <= 'Z'; ++letter) platform::MapDrive(letter, {});
    fs::current_path(old_cwd_);
  }
  ScratchDir dir_;
  fs::path old_cwd_;
};

TEST_F(DrivesTest, NamesThatNameNoFileAreRefused) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"", kPathNotFound},
      {"A:", kPathNotFound},
      {"A::CATEGORY.TRV", kPathNotFound},
      {":CATEGORY.TRV", kPathNotFound},
      {"..", kPathNotFound},
      {"A:..", kPathNotFound},
      {"../etc", kPathNotFound},
      {"A:../x", kPathNotFound},
      {"a/b", kPathNotFound},
      {"a\\b", kPathNotFound},
      {"1:x", kInvalidDrive},
      {"ab:x", kPathNotFound},
      {"/etc/passwd", kPathNotFound},
      {"B:x", kPathNotFound},
  };
  for (const auto& c : cases) {
    fs::path p;
    EXPECT_EQ(platform::ResolveDosName(c.name, p), c.code) << c.name;
    platform::DosFile f;
    EXPECT_NE(f.Create(c.name), kOk) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "x"));
}

TEST_F(DrivesTest, DrivesMapToTheirFoldersAndMatchNamesIgnoringCase) {
  WriteFile(dir_ / "a" / "CATEGORY.TRV", "x\r\n");
  WriteFile(dir_ / "disk" / "Trivia.exe", "marker");
  std::string data;
  EXPECT_EQ(platform::ReadWholeFile("A:Category.TRV", data), kOk);
  EXPECT_EQ(data, "x\r\n");
  EXPECT_EQ(platform::ReadWholeFile("a:category.trv", data), kOk);
  EXPECT_EQ(platform::ReadWholeFile("C:TRIVIA.EXE", data), kOk);  // C is the working directory
  EXPECT_EQ(platform::ReadWholeFile("trivia.exe", data), kOk);
  EXPECT_EQ(platform::ReadWholeFile("A:DISKNAME.TRV", data), kFileNotFound);
  // Writing through another spelling replaces the same file rather than adding a second one.
  EXPECT_EQ(platform::WriteWholeFile("A:category.trv", "y\r\n"), kOk);
  EXPECT_EQ(ReadFile(dir_ / "a" / "CATEGORY.TRV"), "y\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a"), fs::directory_iterator()), 1);
}

// The page's upload: a file goes on the drive under the last part of its name, in place of the
// same name in another letter case; names that are no bare file name are refused, and the staged
// copy never stays behind.
TEST_F(DrivesTest, AnUploadedFileGoesOnTheDriveUnderItsBareName) {
  WriteFile(dir_ / "a" / "Cat1.trv", "old");
  struct Case {
    const char* name;
    int result;
    const char* lands_as;  // in drive A's folder
  } cases[] = {
      {"CAT1.TRV", kOk, "CAT1.TRV"},      {"quiz/disk/CAT2.TRV", kOk, "CAT2.TRV"},
      {"win\\CAT3.TRV", kOk, "CAT3.TRV"}, {"..", kPathNotFound, nullptr},
      {"x/..", kPathNotFound, nullptr},   {"a:b", kPathNotFound, nullptr},
      {"", kPathNotFound, nullptr},       {"dir/", kPathNotFound, nullptr},
  };
  for (const Case& c : cases) {
    const fs::path staged = dir_ / "staged";
    WriteFile(staged, c.name);
    EXPECT_EQ(platform::PutFileOnDrive('A', c.name, staged), c.result) << c.name;
    EXPECT_FALSE(fs::exists(staged)) << c.name;
    if (c.lands_as) {
      EXPECT_EQ(ReadFile(dir_ / "a" / c.lands_as), c.name) << c.name;
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "a" / "Cat1.trv"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a"), fs::directory_iterator()), 3);
  // A drive whose default folder is not there yet gets it.
  WriteFile(dir_ / "staged", "d");
  EXPECT_EQ(platform::PutFileOnDrive('D', "CATEGORY.TRV", dir_ / "staged"), kOk);
  EXPECT_EQ(ReadFile(platform::DriveFolder('D') / "CATEGORY.TRV"), "d");
}

// An upload onto a disk that really fills (a tmpfs of a few pages, where root may mount one): the
// file that was there stays whole under its own spelling until the new one is there whole, and
// nothing half-copied is left behind.
TEST_F(DrivesTest, AnUploadOntoAFullDiskKeepsTheOldFile) {
  constexpr int kPage = 4096;
  const fs::path drive = dir_ / "a";
  if (::mount("tmpfs", drive.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  WriteFile(drive / "Cat1.trv", "old questions");
  const std::string big(3 * kPage, 'x');
  const std::string fits(kPage / 2, 'y');
  for (int free_pages = 0; free_pages < 3; ++free_pages) {  // the new file needs 3
    SCOPED_TRACE("free pages: " + std::to_string(free_pages));
    fs::remove(drive / "filler");
    {
      std::FILE* f = std::fopen((drive / "filler").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      const std::string block(kPage, 'f');
      while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
      }
      std::fclose(f);
      fs::resize_file(drive / "filler", fs::file_size(drive / "filler") -
                                            static_cast<std::uintmax_t>(free_pages) * kPage);
    }
    WriteFile(dir_ / "staged", big);
    EXPECT_NE(platform::PutFileOnDrive('A', "CAT1.TRV", dir_ / "staged"), kOk);
    EXPECT_EQ(ReadFile(drive / "Cat1.trv"), "old questions");
    EXPECT_FALSE(fs::exists(drive / "CAT1.TRV"));
    EXPECT_FALSE(fs::exists(drive / ".CAT1.TRV.upload"));
    EXPECT_FALSE(fs::exists(dir_ / "staged"));
  }
  // With room, the new file takes the old one's place.
  fs::remove(drive / "filler");
  WriteFile(dir_ / "staged", fits);
  EXPECT_EQ(platform::PutFileOnDrive('A', "CAT1.TRV", dir_ / "staged"), kOk);
  EXPECT_EQ(ReadFile(drive / "CAT1.TRV"), fits);
  EXPECT_FALSE(fs::exists(drive / "Cat1.trv"));
  ::umount(drive.c_str());
}

// A default drive folder that is not there is a blank disk to read, but no write brings it back
// (a removed disk must not come back half empty); only the lock of a disk being named makes it.
TEST_F(DrivesTest, DefaultDriveFoldersAppearOnlyWhenADiskIsNamed) {
  unsetenv("TRIVIA_DRIVE_A");
  const fs::path folder = dir_ / "xdg" / "quimbaly-trivia" / "drive-a";
  std::string data;
  EXPECT_EQ(platform::ReadWholeFile("A:CATEGORY.TRV", data), kFileNotFound);
  EXPECT_EQ(platform::WriteWholeFile("A:CATEGORY.TRV", "\r\n"), platform::dos::kPathNotFound);
  platform::DriveLock lock;
  EXPECT_EQ(lock.Acquire("A"), platform::dos::kPathNotFound);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(lock.Acquire("A", /*make_folder=*/true), kOk);
  EXPECT_EQ(platform::WriteWholeFile("A:CATEGORY.TRV", "\r\n"), kOk);
  EXPECT_EQ(ReadFile(folder / "CATEGORY.TRV"), "\r\n");
}

TEST_F(DrivesTest, ReadOnlyFilesAndWriteProtectedFoldersAreRefusedAndKeptWhole) {
  WriteFile(dir_ / "a" / "CATEGORY.TRV", "old\r\n");
  fs::permissions(dir_ / "a",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(platform::WriteWholeFile("A:CATEGORY.TRV", "new\r\n"), kAccessDenied);
  platform::DosFile f;
  EXPECT_EQ(f.OpenReadWrite("A:CATEGORY.TRV"), kAccessDenied);
  fs::permissions(dir_ / "a", fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(ReadFile(dir_ / "a" / "CATEGORY.TRV"), "old\r\n");

  WriteFile(dir_ / "disk" / "Trivia.exe", "marker");
  fs::permissions(dir_ / "disk" / "Trivia.exe", fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_EQ(f.OpenReadWrite("Trivia.exe"), kAccessDenied);
  EXPECT_EQ(f.OpenRead("Trivia.exe"), kOk);
}

TEST_F(DrivesTest, AnUnfinishedWriteLeavesTheOldFile) {
  WriteFile(dir_ / "a" / "Cat1.trv", "old contents\r\n");
  {
    platform::DosFile f;
    ASSERT_EQ(f.Create("A:Cat1.trv"), kOk);
    ASSERT_EQ(f.Write("new", 3), kOk);
    // Dropped without Close, as when the program dies half way.
  }
  EXPECT_EQ(ReadFile(dir_ / "a" / "Cat1.trv"), "old contents\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a"), fs::directory_iterator()), 1);
}

TEST_F(DrivesTest, ProgramDriveFollowsTheSetting) {
  setenv("TRIVIA_PROGRAM_DRIVE", "a", 1);
  EXPECT_EQ(platform::ProgramDriveLetter(), 'A');
  WriteFile(dir_ / "disk" / "datadisk", "B\r\n");
  std::string data;
  EXPECT_EQ(platform::ReadWholeFile("A:datadisk", data), kOk);
  setenv("TRIVIA_PROGRAM_DRIVE", "AB", 1);
  EXPECT_EQ(platform::ProgramDriveLetter(), 'C');
  unsetenv("TRIVIA_PROGRAM_DRIVE");
}

// A tool names a folder as a drive of its run (MapDrive) instead of changing directory: the
// drive is that folder, before any setting, and keeps the rules of a drive.
TEST_F(DrivesTest, AMappedDriveIsItsFolderWhateverTheSettings) {
  fs::create_directories(dir_ / "mapped");
  WriteFile(dir_ / "mapped" / "CATEGORY.TRV", "mapped\r\n");
  WriteFile(dir_ / "a" / "CATEGORY.TRV", "setting\r\n");
  WriteFile(dir_ / "disk" / "CATEGORY.TRV", "program disk\r\n");
  WriteFile(dir_ / "secret", "outside\r\n");
  fs::create_symlink(dir_ / "secret", dir_ / "mapped" / "Cat1.trv");
  // Relative to the working directory when mapped, and kept so when that changes.
  ASSERT_TRUE(platform::MapDrive('a', "../mapped"));
  ASSERT_TRUE(platform::MapDrive('C', dir_ / "mapped"));
  fs::create_directories(dir_ / "deep" / "er");
  fs::current_path(dir_ / "deep" / "er");
  std::string data;
  EXPECT_EQ(platform::ReadWholeFile("A:category.trv", data), kOk);
  EXPECT_EQ(data, "mapped\r\n");
  EXPECT_EQ(platform::ReadWholeFile("C:CATEGORY.TRV", data), kOk);
  EXPECT_EQ(data, "mapped\r\n");
  fs::current_path(dir_ / "disk");
  EXPECT_EQ(platform::ReadWholeFile("CATEGORY.TRV", data), kOk);  // bare names: still here
  EXPECT_EQ(data, "program disk\r\n");
  EXPECT_EQ(platform::ReadWholeFile("A:Cat1.trv", data), kAccessDenied);  // leads out of it
  EXPECT_FALSE(platform::IsOwnDriveFolder('A'));

  // A mapped folder that is not there is a missing disk, never made, not a blank one.
  ASSERT_TRUE(platform::MapDrive('M', dir_ / "gone"));
  EXPECT_FALSE(platform::IsOwnDriveFolder('M'));
  platform::DosFile file;
  EXPECT_EQ(file.Create("M:CATEGORY.TRV"), kPathNotFound);
  platform::DriveLock lock;
  EXPECT_EQ(lock.Acquire("M", /*make_folder=*/true), kPathNotFound);
  EXPECT_FALSE(fs::exists(dir_ / "gone"));

  EXPECT_FALSE(platform::MapDrive('1', dir_ / "mapped"));
  for (char letter : {'A', 'C', 'M'}) EXPECT_TRUE(platform::MapDrive(letter, {}));
  EXPECT_EQ(platform::DriveFolder('A'), dir_ / "a");
  EXPECT_EQ(platform::DriveFolder('M'), dir_ / "xdg" / "quimbaly-trivia" / "drive-m");
  EXPECT_TRUE(platform::IsOwnDriveFolder('M'));
}

TEST_F(DrivesTest, SpecialFilesAreRefusedWithoutWaiting) {
  alarm(20);  // a FIFO that blocks an open would otherwise hang the run, not fail it
  ASSERT_EQ(::mkfifo((dir_ / "a" / "CATEGORY.TRV").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir_ / "a" / "Cat1.trv");
  fs::create_directory(dir_ / "a" / "Cat2.trv");
  for (const char* name : {"A:CATEGORY.TRV", "A:Cat1.trv", "A:Cat2.trv"}) {
    platform::DosFile f;
    EXPECT_EQ(f.OpenRead(name), kAccessDenied) << name;
    EXPECT_EQ(f.OpenReadWrite(name), kAccessDenied) << name;
    std::string data;
    EXPECT_EQ(platform::ReadWholeFile(name, data), kAccessDenied) << name;
  }
  std::FILE* file = nullptr;
  EXPECT_EQ(platform::OpenHostFileForReading(dir_ / "a" / "CATEGORY.TRV", file), kAccessDenied);
  EXPECT_EQ(file, nullptr);
  // Writing replaces the special file by a regular one, without opening it.
  EXPECT_EQ(platform::WriteWholeFile("A:CATEGORY.TRV", "new\r\n"), kOk);
  EXPECT_EQ(ReadFile(dir_ / "a" / "CATEGORY.TRV"), "new\r\n");
  alarm(0);
}

// A default drive folder that is a symlink to a stick not mounted (or anything else that is not
// a folder) is a drive without its disk: nothing is read, written or made there. Only nothing at
// all in its place is a blank disk, whose folder appears when it is written.
TEST_F(DrivesTest, ADefaultDriveFolderThatIsNoFolderIsAMissingDisk) {
  unsetenv("TRIVIA_DRIVE_A");
  const fs::path home = dir_ / "xdg" / "quimbaly-trivia";
  const fs::path stick = dir_ / "media" / "stick";
  struct Case {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"a symlink to a missing folder",
       [&] { fs::create_directory_symlink(stick, home / "drive-a"); }},
      {"a file", [&] { WriteFile(home / "drive-a", "not a folder"); }},
      {"the folder above is a dangling symlink",
       [&] {
         fs::remove_all(home);
         fs::create_directory_symlink(stick, home);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(home);
    fs::create_directories(home);
    c.make();
    fs::path p;
    EXPECT_EQ(platform::ResolveDosName("A:CATEGORY.TRV", p), kPathNotFound);
    std::string data;
    EXPECT_EQ(platform::ReadWholeFile("A:CATEGORY.TRV", data), kPathNotFound);
    EXPECT_EQ(platform::WriteWholeFile("A:DISKNAME.TRV", "Quiz\r\n"), kPathNotFound);
    platform::DosFile f;
    EXPECT_EQ(f.OpenReadWrite("A:CATEGORY.TRV"), kPathNotFound);
    EXPECT_FALSE(fs::exists(dir_ / "media"));
  }
  fs::remove_all(home);
  fs::path p;
  EXPECT_EQ(platform::ResolveDosName("A:CATEGORY.TRV", p), kOk);
  std::string data;
  EXPECT_EQ(platform::ReadWholeFile("A:CATEGORY.TRV", data), kFileNotFound);
}

// A file of a disk is read only when its real path lies in the disk's folder: a symlink that
// leads to the user's other files (or another disk, or a folder below) is refused as a device
// is, so nothing else is read, shown or printed. Within the folder a symlink is an ordinary name
// for another file. The file layer's trace names the file that is really opened.
TEST_F(DrivesTest, FilesWhoseRealPathLeavesTheirDiskAreRefused) {
  WriteFile(dir_ / "secret", "outside\r\n");
  WriteFile(dir_ / "a" / "Cat1.trv", "inside\r\n");
  WriteFile(dir_ / "disk" / "Trivia.exe", "marker");
  fs::create_directories(dir_ / "b-real");
  WriteFile(dir_ / "b-real" / "Cat1.trv", "on b\r\n");
  fs::create_directory_symlink(dir_ / "b-real", dir_ / "b-link");
  setenv("TRIVIA_DRIVE_B", (dir_ / "b-link").c_str(), 1);
  fs::create_directories(dir_ / "disk" / "sub");
  WriteFile(dir_ / "disk" / "sub" / "x", "below\r\n");
  struct Case {
    const char* name;  // the DOS name of the link
    fs::path link;     // where it is made
    fs::path target;   // what it points to, as written in the link
    int code;
    fs::path opened;  // the file really opened, when it is
  } cases[] = {
      {"A:CATEGORY.TRV", dir_ / "a" / "CATEGORY.TRV", dir_ / "secret", kAccessDenied, {}},
      {"A:Cat2.trv", dir_ / "a" / "Cat2.trv", "../secret", kAccessDenied, {}},
      {"A:Cat3.trv", dir_ / "a" / "Cat3.trv", "../a/../secret", kAccessDenied, {}},
      {"A:Cat4.trv", dir_ / "a" / "Cat4.trv", "/proc/self/mem", kAccessDenied, {}},
      {"A:Cat5.trv", dir_ / "a" / "Cat5.trv", dir_ / "disk" / "Trivia.exe", kAccessDenied, {}},
      {"A:DISKNAME.TRV", dir_ / "a" / "DISKNAME.TRV", dir_ / "missing" / "x", kFileNotFound, {}},
      {"datadisk", dir_ / "disk" / "datadisk", dir_ / "secret", kAccessDenied, {}},
      {"C:edpics.img", dir_ / "disk" / "edpics.img", "../a/Cat1.trv", kAccessDenied, {}},
      {"Trivia.pcx", dir_ / "disk" / "Trivia.pcx", "sub/x", kAccessDenied, {}},
      {"A:Cat6.trv", dir_ / "a" / "Cat6.trv", "Cat1.trv", kOk, dir_ / "a" / "Cat1.trv"},
      {"a:cat7.TRV", dir_ / "a" / "Cat7.trv", dir_ / "a" / "Cat6.trv", kOk,
       dir_ / "a" / "Cat1.trv"},
      {"gamepics.img", dir_ / "disk" / "gamepics.img", "Trivia.exe", kOk,
       dir_ / "disk" / "Trivia.exe"},
      {"B:Cat2.trv", dir_ / "b-real" / "Cat2.trv", dir_ / "b-link" / "Cat1.trv", kOk,
       dir_ / "b-real" / "Cat1.trv"},
  };
  std::vector<fs::path> opened;
  platform::file_test::SetPathObserver([&](platform::file_test::Op op, const fs::path& path) {
    if (op == platform::file_test::Op::kOpen) opened.push_back(path);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_symlink(c.target, c.link);
    opened.clear();
    platform::DosFile f;
    EXPECT_EQ(f.OpenRead(c.name), c.code);
    f.Close();
    EXPECT_EQ(f.OpenReadWrite(c.name), c.code);
    f.Close();
    std::string data;
    EXPECT_EQ(platform::ReadWholeFile(c.name, data), c.code);
    if (c.code == kOk) {
      EXPECT_EQ(data, ReadFile(c.opened));
      ASSERT_EQ(opened.size(), 3u);
      for (const fs::path& p : opened) EXPECT_EQ(p, fs::canonical(c.opened));
    } else {
      EXPECT_TRUE(data.empty());
      EXPECT_TRUE(opened.empty()) << opened.front();
    }
  }
  platform::file_test::SetPathObserver(nullptr);
  // Writing through a name replaces the link by a file of the disk; what it led to stays.
  EXPECT_EQ(platform::WriteWholeFile("A:CATEGORY.TRV", "new\r\n"), kOk);
  EXPECT_FALSE(fs::is_symlink(dir_ / "a" / "CATEGORY.TRV"));
  EXPECT_EQ(ReadFile(dir_ / "a" / "CATEGORY.TRV"), "new\r\n");
  EXPECT_EQ(ReadFile(dir_ / "secret"), "outside\r\n");
  setenv("TRIVIA_DRIVE_B", (dir_ / "missing").c_str(), 1);
}

TEST_F(DrivesTest, WithoutAHomeDefaultDrivesHaveNoFolder) {
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  unsetenv("TRIVIA_DRIVE_A");
  unsetenv("XDG_DATA_HOME");
  for (const char* home : {"", "relative/home"}) {
    setenv("HOME", home, 1);
    EXPECT_TRUE(platform::DataHome().empty()) << home;
    EXPECT_TRUE(platform::DriveFolder('A').empty()) << home;
    std::string data;
    EXPECT_EQ(platform::ReadWholeFile("A:CATEGORY.TRV", data), kPathNotFound) << home;
    EXPECT_EQ(platform::WriteWholeFile("A:CATEGORY.TRV", "\r\n"), kPathNotFound) << home;
  }
  // A drive named by its own setting still works, and so does the program disk.
  setenv("TRIVIA_DRIVE_A", (dir_ / "a").c_str(), 1);
  EXPECT_EQ(platform::WriteWholeFile("A:CATEGORY.TRV", "\r\n"), kOk);
  EXPECT_EQ(platform::WriteWholeFile("C:datadisk", "A\r\n"), kOk);
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(platform::DriveFolder('d'), dir_ / "home" / ".local/share/quimbaly-trivia/drive-d");
  setenv("HOME", saved_home.c_str(), 1);
}

// Each step of replacing a file fails in turn: the old file stays whole and no new file is left.
TEST_F(DrivesTest, AFailedStepOfAWriteKeepsTheOldFile) {
  struct Case {
    const char* plan;
    int code;
  } cases[] = {
      {"create:1", kDiskWriteError},    {"create:1:EACCES", kAccessDenied},
      {"write:1", kDiskWriteError},     {"flush:1", kDiskWriteError},
      {"flush:1:EIO", kDiskWriteError}, {"rename:1", kDiskWriteError},
  };
  for (const auto& c : cases) {
    WriteFile(dir_ / "a" / "Cat1.trv", "old contents\r\n");
    ASSERT_TRUE(platform::file_test::SetFaults(c.plan)) << c.plan;
    EXPECT_EQ(platform::WriteWholeFile("A:Cat1.trv", "new contents\r\n"), c.code) << c.plan;
    EXPECT_EQ(ReadFile(dir_ / "a" / "Cat1.trv"), "old contents\r\n") << c.plan;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a"), fs::directory_iterator()), 1)
        << c.plan;
    // Only the nth operation fails: the next write goes through.
    EXPECT_EQ(platform::WriteWholeFile("A:Cat1.trv", "new contents\r\n"), kOk) << c.plan;
    EXPECT_EQ(ReadFile(dir_ / "a" / "Cat1.trv"), "new contents\r\n") << c.plan;
  }
  ASSERT_TRUE(platform::file_test::SetFaults("open:2"));
  std::string data;
  EXPECT_EQ(platform::ReadWholeFile("A:Cat1.trv", data), kOk);
  EXPECT_EQ(platform::ReadWholeFile("A:Cat1.trv", data), kDiskWriteError);
  EXPECT_TRUE(platform::file_test::SetFaults(""));
}

TEST(FaultPlans, OnlyPlansThatCanBeReadAreTaken) {
  for (const char* plan : {"create:2", "write:1,rename:3:EROFS", "open:10:EIO", ""}) {
    EXPECT_TRUE(platform::file_test::SetFaults(plan)) << plan;
  }
  for (const char* plan : {"create", "create:", "create:0", "create:-1", "create:x", "remove:1",
                           "write:1:ENOPE", "write:1,", "write:1:"}) {
    EXPECT_FALSE(platform::file_test::SetFaults(plan)) << plan;
  }
  EXPECT_TRUE(platform::file_test::SetFaults(""));
}

}  // namespace
