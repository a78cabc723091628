#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using platform::dos::kAccessDenied;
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
  void TearDown() override { fs::current_path(old_cwd_); }
  ScratchDir dir_;
  fs::path old_cwd_;
};

TEST_F(DrivesTest, NamesThatNameNoFileAreRefused) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"", kPathNotFound},          {"A:", kPathNotFound},        {"A::CATEGORY.TRV", kPathNotFound},
      {":CATEGORY.TRV", kPathNotFound}, {"..", kPathNotFound},    {"A:..", kPathNotFound},
      {"../etc", kPathNotFound},    {"A:../x", kPathNotFound},    {"a/b", kPathNotFound},
      {"a\\b", kPathNotFound},      {"1:x", kInvalidDrive},       {"ab:x", kPathNotFound},
      {"/etc/passwd", kPathNotFound}, {"B:x", kPathNotFound},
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

TEST_F(DrivesTest, DefaultDriveFoldersAppearOnFirstWrite) {
  unsetenv("TRIVIA_DRIVE_A");
  std::string data;
  EXPECT_EQ(platform::ReadWholeFile("A:CATEGORY.TRV", data), kFileNotFound);
  EXPECT_EQ(platform::WriteWholeFile("A:CATEGORY.TRV", "\r\n"), kOk);
  EXPECT_EQ(ReadFile(dir_ / "xdg" / "quimbaly-trivia" / "drive-a" / "CATEGORY.TRV"), "\r\n");
}

TEST_F(DrivesTest, ReadOnlyFilesAndWriteProtectedFoldersAreRefusedAndKeptWhole) {
  WriteFile(dir_ / "a" / "CATEGORY.TRV", "old\r\n");
  fs::permissions(dir_ / "a", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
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

}  // namespace
