// No drive text and no file name leads the file layer outside the mapped folders: every host path
// it opens, creates, renames, removes, lists or looks at is recorded and must lie in one of them.
// The drive texts are those a `datadisk` line can hold; drive folders include a symlink, a file
// and one that is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/category_files.h"
#include "content/disk_update.h"
#include "content/file_names.h"
#include "platform/files.h"
#include "tests/support/headless_session.h"
#include "tests/support/run_program.h"
#include "toolkit/primitives.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ExitCodeOf;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

class Confinement : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    for (const char* folder : {"disk", "a", "b-target", "outside"})
      fs::create_directories(dir_ / folder);
    fs::create_directory_symlink(dir_ / "b-target", dir_ / "b-link");
    WriteFile(dir_ / "d-file", "not a folder");
    WriteFile(dir_ / "disk" / "Trivia.exe", "marker");
    fs::current_path(dir_ / "disk");
    setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    unsetenv("TRIVIA_PROGRAM_DRIVE");
    for (char l = 'A'; l <= 'Z'; ++l) unsetenv((std::string("TRIVIA_DRIVE_") + l).c_str());
    setenv("TRIVIA_DRIVE_A", (dir_ / "a").c_str(), 1);
    setenv("TRIVIA_DRIVE_B", (dir_ / "b-link").c_str(), 1);
    setenv("TRIVIA_DRIVE_D", (dir_ / "d-file").c_str(), 1);
    setenv("TRIVIA_DRIVE_E", (dir_ / "missing").c_str(), 1);
    // The mapped folders as the file layer finds them: symlinks followed.
    for (const char* folder :
         {"disk", "a", "b-target", "d-file", "missing", "xdg/quimbaly-trivia"}) {
      mapped_.push_back(fs::weakly_canonical(dir_ / folder));
    }
    platform::file_test::SetPathObserver([this](platform::file_test::Op op, const fs::path& path) {
      if (!Mapped(path))
        escapes_.push_back(std::string(platform::file_test::OpName(op)) + " " + path.string());
    });
  }
  void TearDown() override {
    platform::file_test::SetPathObserver(nullptr);
    fs::current_path(old_cwd_);
  }
  bool Mapped(const fs::path& path) const {
    const fs::path real = fs::weakly_canonical(path);
    for (const fs::path& folder : mapped_) {
      const fs::path rel = real.lexically_relative(folder);
      if (!rel.empty() && *rel.begin() != "..") return true;
    }
    return false;
  }
  // The folder among dir_'s whose CATEGORY.TRV holds the text, or "" when none does.
  std::string WhereWritten(const std::string& text) const {
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
      if (entry.is_regular_file() && entry.path().filename() == "CATEGORY.TRV" &&
          ReadFile(entry.path()) == text) {
        return entry.path().parent_path().lexically_relative(dir_.path()).string();
      }
    }
    return "";
  }

  ScratchDir dir_;
  fs::path old_cwd_;
  std::vector<fs::path> mapped_;
  std::vector<std::string> escapes_;
};

// Each drive text as the editor and the game use it. Where a list can be written, the table says
// which folder it lands in; a drive text that names no drive writes nothing anywhere.
TEST_F(Confinement, DriveTexts) {
  const std::string long_text(300, 'A');
  struct Case {
    std::string drive;
    const char* lands_in;  // "" when the write is refused
  } cases[] = {
      {"", "disk"},      {"A", "a"},
      {"a", "a"},        {"C", "disk"},
      {"B", "b-target"}, {"F", "xdg/quimbaly-trivia/drive-f"},
      {"D", ""},         {"E", ""},
      {"A:", ""},        {"../", ""},
      {"..", ""},        {"/etc", ""},
      {"/", ""},         {"A:/etc", ""},
      {"a/../..", ""},   {"\\etc", ""},
      {"A\\..", ""},     {long_text, ""},
      {"\x01", ""},      {"A\x01", ""},
      {"\t", ""},        {std::string(1, '\0'), ""},
      {" A", ""},        {"A ", ""},
      {"\xC4", ""},      {"*", ""},
      {"AB", ""},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("drive text \"" + c.drive + "\"");
    content::CategoryList list;
    std::string name;
    (void)toolkit::FileExists(content::OnDrive(c.drive, "Trivia.exe"));
    ExitCodeOf([&] { (void)content::ReadCategoryList(c.drive, list, name); });
    list.names[0] = "Case " + std::to_string(++number);  // tells this case's list from the others
    // Written as a blank disk is named, the one write that may make a drive's folder.
    content::DiskUpdate update;
    int written = update.Begin(c.drive, /*make_folder=*/true);
    if (written == 0) {
      update.list = list;
      written = update.Commit();
    }
    EXPECT_EQ(written == 0, *c.lands_in != '\0') << written;
    const std::string expected = list.names[0] + "\r\n\r\n\r\n\r\n\r\n\r\n";
    EXPECT_EQ(WhereWritten(expected), c.lands_in);
    ExitCodeOf([&] { content::PrepareFreshDisk(c.drive, "Quiz", list); });
    content::CategoryRecord category;
    (void)content::TrySaveCategory(content::CategoryFileName(c.drive, '1'), category);
    ExitCodeOf([&] { content::LoadCategory(content::CategoryFileName(c.drive, '1'), category); });
    EXPECT_TRUE(escapes_.empty()) << escapes_.front();
    escapes_.clear();
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
}

// File names with and without a drive, through every open of the file layer.
TEST_F(Confinement, FileNames) {
  const std::string long_name(300, 'x');
  const std::string names[] = {
      "CATEGORY.TRV",
      "A:CATEGORY.TRV",
      "b:Cat1.trv",
      "F:new.trv",
      "D:x",
      "E:x",
      "",
      ".",
      "..",
      "A:.",
      "A:..",
      "../outside/x",
      "A:../outside/x",
      "A:..\\outside\\x",
      "/etc/passwd",
      "A:/etc/passwd",
      "a/b",
      "a\\b",
      "A::x",
      ":x",
      "A:" + long_name,
      long_name,
      "A:x\x01y",
      std::string("A:x\0y", 5),
      "1:x",
      "\x01:x",
      "A:~",
      "~/x",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    std::string data;
    (void)platform::ReadWholeFile(name, data);
    (void)platform::WriteWholeFile(name, "x\r\n");
    platform::DosFile file;
    if (file.OpenReadWrite(name) == platform::dos::kOk) file.Close();
    if (file.Create(name) == platform::dos::kOk) {
      (void)file.Write("y", 1);
      // Dropped unfinished: the new file is removed, which must be in the same folder too.
    }
    EXPECT_TRUE(escapes_.empty()) << escapes_.front();
    escapes_.clear();
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
}

}  // namespace
