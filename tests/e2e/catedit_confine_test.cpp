// The three programs, run with `datadisk` lines that name no drive or odd drive folders (a
// symlink, a file, a missing folder), touch no host path outside the mapped folders: the test
// build's file layer writes every path it touches to TRIVIA_FILE_TRACE. Without a home folder
// the default drive folders are refused with a message, not put in a shared place.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

std::string FiveTyped() {
  std::string keys;
  for (int i = 1; i <= 5; ++i)
    keys += "Question " + std::to_string(i) + "<Enter>Right<Enter>W1<Enter>W2<Enter>W3<Enter>";
  return keys;
}

class ProgramConfinement : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramDisk(disk_);
    for (const char* folder : {"b-target", "outside"}) fs::create_directories(dir_ / folder);
    fs::create_directory_symlink(dir_ / "b-target", dir_ / "b-link");
    WriteFile(dir_ / "d-file", "not a folder");
    for (const char* folder : {"disk", "b-target", "d-file", "missing"}) {
      mapped_.push_back(fs::weakly_canonical(dir_ / folder));
    }
  }
  // Runs the program and returns the traced paths that lie outside the mapped folders.
  std::vector<std::string> Escapes(const std::string& program, const std::string& keys,
                                   RunResult& result, std::map<std::string, std::string> env = {}) {
    const fs::path trace = dir_ / "trace";
    fs::remove(trace);
    env.emplace("TRIVIA_FILE_TRACE", trace.string());
    env.emplace("TRIVIA_DRIVE_B", (dir_ / "b-link").string());
    env.emplace("TRIVIA_DRIVE_D", (dir_ / "d-file").string());
    env.emplace("TRIVIA_DRIVE_E", (dir_ / "missing").string());
    result = RunScripted(program, disk_, keys, env);
    std::vector<std::string> escapes;
    std::istringstream lines(ReadFile(trace));
    std::string op, path;
    while (lines >> op && std::getline(lines >> std::ws, path)) {
      if (!Mapped(path)) escapes.push_back(op + " " + path);
    }
    return escapes;
  }
  bool Mapped(const fs::path& path) const {
    const fs::path real = fs::weakly_canonical(path);
    for (const fs::path& folder : mapped_) {
      const fs::path rel = real.lexically_relative(folder);
      if (!rel.empty() && *rel.begin() != "..") return true;
    }
    return false;
  }

  ScratchDir dir_;
  fs::path disk_ = dir_ / "disk";
  std::vector<fs::path> mapped_;
};

TEST_F(ProgramConfinement, DatadiskLinesAndDriveFolders) {
  const std::string long_line(300, 'A');
  const std::string lines[] = {"A", "a", "", "A:", "../", "/etc", long_line, "\x01", "B", "D", "E"};
  const struct {
    const char* program;
    std::string keys;
  } runs[] = {
      // name a fresh disk and save a category on it
      {"catedit", "<Enter>Quiz<Enter>1Capitals<Enter>" + FiveTyped() +
                      "<F3>1"
                      "8"},
      // change to the data disk in the category selection
      {"trivia", "11bob<Enter>7 1234<Esc>3"},
      // rewrite datadisk
      {"disksetup", "<Right><Enter>"},
  };
  for (const std::string& line : lines) {
    for (const auto& run : runs) {
      SCOPED_TRACE(std::string(run.program) + " with datadisk \"" + line + "\"");
      WriteFile(disk_ / "datadisk", line + "\r\n");
      RunResult r;
      const std::vector<std::string> escapes = Escapes(run.program, run.keys, r);
      EXPECT_TRUE(escapes.empty()) << escapes.front();
      // The script used up, or the program's own code; not a signal, not a refused script.
      EXPECT_TRUE(r.exit_code == 250 || r.exit_code < 128) << r.exit_code << r.stderr_text;
    }
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
  EXPECT_TRUE(fs::exists(dir_ / "b-target" / "CATEGORY.TRV"));  // the symlinked drive was written
}

TEST_F(ProgramConfinement, NoHomeNoDefaultDriveFolder) {
  WriteFile(disk_ / "datadisk", "A\r\n");
  RunResult r;
  const std::vector<std::string> escapes =
      Escapes("catedit", "<Enter>Quiz<Enter><Esc>", r,
              {{"HOME", ""}, {"XDG_DATA_HOME", ""}, {"TRIVIA_DRIVE_A", ""}});
  EXPECT_TRUE(escapes.empty()) << escapes.front();
  // The disk cannot be read (the error beeps), the prompt comes back, and Esc leaves.
  EXPECT_EQ(r.exit_code, 1) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("Drive A: has no folder"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(ReadFile(dir_ / "trace").find("quimbaly-trivia"), std::string::npos);
}

}  // namespace
