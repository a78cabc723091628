// The `datadisk` file: its first line by the DOS text rules, and a writer that replaces it whole.
#include "content/datadisk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// Checks how the first line of `datadisk` is read and written, first on plain strings and then on
// real files. The FirstTextLine tests need no disk: CR or Ctrl-Z ends the line, and a given
// maximum cuts it. The DataDiskFile tests run with a scratch folder as the current directory,
// because the reader and writer take no path. They compare DOS codes, raw bytes and the number of
// files left.
struct LineCase {
  const char* name;
  std::string bytes;
  std::string line;
};

TEST(FirstTextLine, FollowsTheDosTextRules) {
  // The Ctrl-Z literals are split because \x takes as many hex digits as follow, so the B would
  // become part of the number. The NUL row gives explicit lengths, since a std::string made from a
  // plain literal stops at the first NUL.
  const LineCase cases[] = {
      {"letter and CR LF", "B\r\n", "B"},
      {"letter and colon", "B:\r\n", "B:"},
      {"no line end", "C", "C"},
      {"CR alone ends the line", "D\rX\r\n", "D"},
      {"lone LF is a character", "B\nC\r\n", "B\nC"},
      {"Ctrl-Z ends the file",
       "A\x1a"
       "B\r\n",
       "A"},
      {"Ctrl-Z first",
       "\x1a"
       "B\r\n",
       ""},
      {"empty file", "", ""},
      {"empty line", "\r\nB\r\n", ""},
      {"second line ignored", "A\r\nB\r\n", "A"},
      {"NUL is a character", std::string("A\0B\r\n", 5), std::string("A\0B", 3)},
      {"high bytes kept", "\x80\xff\r\n", "\x80\xff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(content::FirstTextLine(c.bytes, content::kDriveTextMax), c.line) << c.name;
  }
}

TEST(FirstTextLine, CutsAtTheMaximum) {
  const std::string long_line = "B" + std::string(299, 'x');
  const std::string line = content::FirstTextLine(long_line + "\r\n", content::kDriveTextMax);
  EXPECT_EQ(line.size(), content::kDriveTextMax);
  EXPECT_EQ(line, long_line.substr(0, content::kDriveTextMax));
  EXPECT_EQ(content::FirstTextLine("abcdef", 2), "ab");
}

// Runs each test inside a scratch folder as the current directory, where `datadisk` lives.
class DataDiskFile : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  // Leaves the folder before dir_ is destroyed, as members go after TearDown has run.
  void TearDown() override { fs::current_path(old_cwd_); }

  fs::path File() const { return dir_ / "datadisk"; }
  // Only datadisk itself: a failed or finished write leaves no temporary file behind.
  std::size_t FilesInFolder() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_.path())) ++n;
    return n;
  }

  ScratchDir dir_;
  fs::path old_cwd_;
};

TEST_F(DataDiskFile, ReadsTheFirstLine) {
  WriteFile(File(), "B:\r\nmore\r\n");
  std::string line = "stale";
  EXPECT_EQ(content::ReadDataDiskLine(line), platform::dos::kOk);
  EXPECT_EQ(line, "B:");
}

TEST_F(DataDiskFile, FindsTheFileWhateverItsLetterCase) {
  WriteFile(dir_ / "DATADISK", "D\r\n");
  std::string line;
  EXPECT_EQ(content::ReadDataDiskLine(line), platform::dos::kOk);
  EXPECT_EQ(line, "D");
}

TEST_F(DataDiskFile, MissingOrUnreadableFileGivesTheDosCode) {
  std::string line = "stale";
  EXPECT_EQ(content::ReadDataDiskLine(line), platform::dos::kFileNotFound);
  EXPECT_EQ(line, "");
  // A folder of that name exists but cannot be read as a file, which gives a different code from a
  // missing one.
  fs::create_directory(File());
  EXPECT_EQ(content::ReadDataDiskLine(line), platform::dos::kAccessDenied);
}

TEST_F(DataDiskFile, WritesOneLineWithCrLf) {
  struct WriteCase {
    std::string line;
    std::string bytes;
  };
  // The last row has 301 characters; D and 254 y's make the 255 that are kept, and CR LF comes
  // after the cut.
  const WriteCase cases[] = {
      {"B", "B\r\n"},
      {"A:", "A:\r\n"},
      {"", "\r\n"},
      {"C\nD", "C\nD\r\n"},    // a lone LF stays a character and reads back
      {"A\rjunk", "A\r\n"},    // never a second line
      {"A\x1ajunk", "A\r\n"},  // never an early end of file
      {"D" + std::string(300, 'y'), "D" + std::string(254, 'y') + "\r\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(content::WriteDataDiskLine(c.line), platform::dos::kOk);
    EXPECT_EQ(ReadFile(File()), c.bytes);
    std::string back;
    ASSERT_EQ(content::ReadDataDiskLine(back), platform::dos::kOk);
    EXPECT_EQ(back + "\r\n", c.bytes) << "reads back as written";
  }
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(DataDiskFile, ReplacesTheWholeFile) {
  // The old file is far longer than the three new bytes, so a writer that did not shorten it would
  // leave a tail.
  WriteFile(File(), "B\r\nsecond line\r\n" + std::string(1000, 'z'));
  ASSERT_EQ(content::WriteDataDiskLine("C"), platform::dos::kOk);
  EXPECT_EQ(ReadFile(File()), "C\r\n");
}

TEST_F(DataDiskFile, WriteProtectionKeepsTheOldFileWhole) {
  const std::string old_bytes = "B:\r\n";
  WriteFile(File(), old_bytes);

  // Renaming a new file over an old one needs no write permission on the old one, so the file's
  // own read-only mode has to be respected separately.
  fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(content::WriteDataDiskLine("C"), platform::dos::kAccessDenied);
  EXPECT_EQ(ReadFile(File()), old_bytes);

  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  // Now the file may be written but its folder takes no new entries; the write must fail without
  // touching the old bytes.
  fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(content::WriteDataDiskLine("C"), platform::dos::kAccessDenied);
  fs::permissions(dir_.path(), fs::perms::owner_all);
  EXPECT_EQ(ReadFile(File()), old_bytes);
  EXPECT_EQ(FilesInFolder(), 1u);
}

}  // namespace
