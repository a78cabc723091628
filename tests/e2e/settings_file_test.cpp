// Every program reads the settings file as it starts: a line it cannot use is named on stderr and
// skipped, a file it cannot read is named once, and the run goes on exactly as without them. The
// file's printer takes the editor's listings, unless TRIVIA_PRINTER names another.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

constexpr int kScriptUsedUp = 250;

fs::path SettingsPath(const fs::path& dir) {
  return dir / "config" / "quimbaly-trivia" / "settings.ini";
}

// A program disk with data disk A holding one category of five questions.
void MakeDisks(const fs::path& dir) {
  CopyProgramDisk(dir);
  WriteFile(dir / "datadisk", "A\r\n");
  fs::create_directories(dir / "drive-a");
  WriteFile(dir / "drive-a" / "DISKNAME.TRV", "Quiz\r\n");
  WriteFile(dir / "drive-a" / "CATEGORY.TRV", "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
  WriteFile(dir / "drive-a" / "Cat1.trv", FiveSavedQuestions());
}

struct FileCase {
  const char* name;
  std::optional<std::string> text;  // nullopt: the settings file is a folder, which cannot be read
  std::string said;                 // stderr, with <file> for the file's path
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class SettingsAtStart : public ::testing::TestWithParam<FileCase> {};

// Each program's first screen and exit code are those of a run without a settings file.
TEST_P(SettingsAtStart, UnusableLinesAreNamedAndTheRunGoesOn) {
  const FileCase& c = GetParam();
  for (const char* program : {"trivia", "catedit", "disksetup"}) {
    SCOPED_TRACE(program);
    const bool text_screen = std::string(program) == "disksetup";
    ScratchDir plain, set;
    MakeDisks(plain.path());
    MakeDisks(set.path());
    fs::create_directories(SettingsPath(set.path()).parent_path());
    if (c.text) {
      WriteFile(SettingsPath(set.path()), *c.text);
    } else {
      fs::create_directory(SettingsPath(set.path()));
    }
    const RunResult without =
        RunScripted(program, plain.path(), "", {{"TRIVIA_SCREEN", (plain / "screen").string()}});
    const RunResult with =
        RunScripted(program, set.path(), "", {{"TRIVIA_SCREEN", (set / "screen").string()}});
    EXPECT_EQ(without.exit_code, kScriptUsedUp) << without.stderr_text;
    EXPECT_EQ(with.exit_code, without.exit_code);
    std::string said = c.said;
    for (std::size_t at; (at = said.find("<file>")) != std::string::npos;) {
      said.replace(at, 6, SettingsPath(set.path()).string());
    }
    EXPECT_EQ(with.stderr_text, without.stderr_text + said);
    if (text_screen) {
      EXPECT_EQ(ReadFile(set / "screen"), ReadFile(plain / "screen"));
    } else {
      const auto screen = ReadScreenPicture(set / "screen");
      EXPECT_FALSE(screen.empty());
      EXPECT_EQ(screen, ReadScreenPicture(plain / "screen"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsAtStart,
    ::testing::Values(
        FileCase{"good lines only",
                 "# classroom\nfullscreen = yes\nanswer-time = 30\nsound = off\n", ""},
        FileCase{"bad lines among good ones",
                 "fullscreen = maybe\ndeal = on\n\nanswer-time = 3\nvolume = 11\n",
                 "<file>: line 1 skipped: fullscreen = maybe (fullscreen takes yes or no)\n"
                 "<file>: line 4 skipped: answer-time = 3 (answer-time takes a number from 5 to "
                 "240)\n"
                 "<file>: line 5 skipped: volume = 11 (there is no setting \"volume\")\n"},
        FileCase{"a file that cannot be read", std::nullopt,
                 "<file>: not read: Is a directory\n"}));

// Listings go to the file's printer; TRIVIA_PRINTER still wins over it.
TEST(SettingsPrinter, TheFilesPrinterTakesTheListingsUnlessTheEnvironmentNamesAnother) {
  for (const bool environment : {false, true}) {
    SCOPED_TRACE(environment ? "TRIVIA_PRINTER set" : "the file alone");
    ScratchDir dir;
    MakeDisks(dir.path());
    fs::create_directories(SettingsPath(dir.path()).parent_path());
    WriteFile(SettingsPath(dir.path()), "printer = " + (dir / "paper.txt").string() + "\n");
    std::map<std::string, std::string> env;
    if (environment) env["TRIVIA_PRINTER"] = (dir / "other.txt").string();
    // "3" print, slot 1, any key to begin; "8" quit.
    const RunResult r = RunScripted("catedit", dir.path(), "<Enter>31 8", env);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    const fs::path printed = dir / (environment ? "other.txt" : "paper.txt");
    EXPECT_EQ(ReadFile(printed).substr(0, 36), "DISK NAME: Quiz\r\n\r\nCATEGORY: Birds\r\n");
    EXPECT_EQ(fs::exists(dir / "paper.txt"), !environment);
  }
}

}  // namespace
