// The launcher: which program runs after which exit code, what a Ctrl+C stops, and that it
// refuses wrong folders before it copies or runs anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program.h"
#include "platform/settings.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

// Stand-in programs: each run appends its name to runs.log, and its name and arguments to
// args.log, and ends with the next code of
// codes.txt. "graphics" fails as graphics that cannot start do, "graphics-text" only says what
// such a failure says and ends with 1; "interrupt N" plays Ctrl+C in
// the terminal: SIGINT to the whole process group, on which the program says so on stderr and
// ends with N.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "ship");
    WriteFile(dir_ / "ship" / "Trivia.exe", "marker");
    for (const char* program : {"trivia", "catedit", "disksetup"}) {
      const fs::path stub = dir_ / "bin" / program;
      WriteFile(stub, std::string("#!/bin/sh\n"
                                  "echo ") +
                          program +
                          " >> \"$RUNS\"\n"
                          "echo " +
                          program +
                          " \"$@\" >> \"$RUNS.args\"\n"
                          "code=$(head -n 1 \"$CODES\"); sed -i 1d \"$CODES\"\n"
                          "said() { echo 'Graphics error: none' >&2; exit $1; }\n"
                          "[ \"$code\" = graphics ] && said " +
                          std::to_string(platform::kExitGraphicsFailed) +
                          "\n"
                          "[ \"$code\" = graphics-text ] && said 1\n"
                          "case \"$code\" in interrupt*)\n"
                          "  trap \"echo '$0: interrupted' >&2; exit ${code#interrupt }\" INT\n"
                          "  kill -INT 0; exit 99;;\n"
                          "esac\n"
                          "exit \"$code\"\n");
      fs::permissions(stub, fs::perms::owner_all);
    }
  }
  RunResult Launch(const std::string& codes, const std::map<std::string, std::string>& env = {},
                   const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv = Folders();
    argv.insert(argv.begin(), Launcher());
    argv.insert(argv.end(), args.begin(), args.end());
    return LaunchWith(argv, codes, env);
  }
  // The stand-ins' folders in place of the launcher's own.
  std::vector<std::string> Folders() const {
    return {"--programs=" + (dir_ / "bin").string(), "--shipped=" + (dir_ / "ship").string()};
  }
  // `argv` as given; as a session of its own when it starts with setsid, so that the stand-ins'
  // SIGINT to their process group stays within the launcher's. `env` adds to the environment, or
  // replaces the data home.
  RunResult LaunchWith(const std::vector<std::string>& argv, const std::string& codes,
                       const std::map<std::string, std::string>& env = {}) {
    WriteFile(dir_ / "codes.txt", codes);
    std::map<std::string, std::string> all = env;
    all.emplace("RUNS", (dir_ / "runs.log").string());
    all.emplace("CODES", (dir_ / "codes.txt").string());
    all.emplace("XDG_DATA_HOME", (dir_ / "data").string());
    return RunCommand(argv, dir_.path(), all);
  }
  static std::string Launcher() { return ProgramPath("quimbaly"); }
  fs::path Disk() const { return dir_ / "data" / "quimbaly-trivia" / "program-disk"; }

  ScratchDir dir_;
};

TEST_F(LauncherTest, CodeOneHandsOverAndZeroEnds) {
  const RunResult r = Launch("1\n1\n1\n0\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "runs.log"), "trivia\ncatedit\ntrivia\ncatedit\n");
  // The programs ran in the user's program disk, laid out from the shipped files.
  const fs::path disk = dir_ / "data" / "quimbaly-trivia" / "program-disk";
  EXPECT_TRUE(fs::exists(disk / "Trivia.exe"));
  EXPECT_EQ(ReadFile(disk / "datadisk"), "A\r\n");
}

TEST_F(LauncherTest, OtherCodesStopWithTheProgramsReport) {
  const RunResult r = Launch("1\n2\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(ReadFile(dir_ / "runs.log"), "trivia\ncatedit\n");
  EXPECT_NE(r.stderr_text.find("catedit ended with code 2"), std::string::npos) << r.stderr_text;
}

// The exit code tells a graphics failure, not the words on stderr, which stay for the user.
TEST_F(LauncherTest, NoBouncingWhenGraphicsCannotStart) {
  const RunResult r = Launch("graphics\n1\n1\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(ReadFile(dir_ / "runs.log"), "trivia\n");
  EXPECT_NE(r.stderr_text.find("Graphics error: none"), std::string::npos);
  EXPECT_EQ(r.stderr_text.find("ended with code"), std::string::npos) << r.stderr_text;

  const RunResult words = Launch("graphics-text\n0\n");
  EXPECT_EQ(words.exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "runs.log"), "trivia\ntrivia\ncatedit\n");
}

// Every setting's flag reaches every program the launcher starts, as it was typed: the launcher
// keeps its own list of the keys, which must not fall behind the programs' list.
TEST_F(LauncherTest, SettingFlagsAreHandedOnToEveryProgram) {
  std::vector<std::string> flags;
  std::string typed;
  for (std::string_view key : platform::kSettingKeys) {
    flags.push_back("--" + std::string(key) + "=v " + std::string(key));
    typed += " " + flags.back();
  }
  flags.push_back("--fullscreen");
  typed += " --fullscreen";
  const RunResult r = Launch("1\n0\n", {}, flags);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(ReadFile(dir_ / "runs.log.args"), "trivia" + typed + "\ncatedit" + typed + "\n");
}

// A program named on the command line starts first: the editor hands over to the game as
// usual; disksetup runs once, and its exit code is the launcher's.
TEST_F(LauncherTest, AProgramNamedStartsFirst) {
  struct Case {
    const char* program;
    const char* codes;
    const char* runs;
    int exit_code;
  };
  for (const Case& c :
       {Case{"catedit", "1\n0\n", "catedit\ntrivia\n", 0}, Case{"trivia", "0\n", "trivia\n", 0},
        Case{"disksetup", "1\n0\n", "disksetup\n", 1}}) {
    fs::remove(dir_ / "runs.log");
    const RunResult r = Launch(c.codes, {}, {c.program, "--sound=off"});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.program << r.stderr_text;
    EXPECT_EQ(ReadFile(dir_ / "runs.log"), c.runs) << c.program;
  }
  // The programs ran in the program disk the launcher laid out.
  EXPECT_EQ(ReadFile(Disk() / "datadisk"), "A\r\n");
}

TEST_F(LauncherTest, TheUsersDataDiskChoiceSurvivesAStart) {
  const fs::path disk = dir_ / "data" / "quimbaly-trivia" / "program-disk";
  fs::create_directories(disk);
  WriteFile(disk / "datadisk", "B\r\n");
  WriteFile(dir_ / "ship" / "datadisk", "A\r\n");
  EXPECT_EQ(Launch("0\n").exit_code, 0);
  EXPECT_EQ(ReadFile(disk / "datadisk"), "B\r\n");
}

// The shipped folder is known by the program disk's marker, named in any letter case.
TEST_F(LauncherTest, TheMarkerMayBeNamedInAnyLetterCase) {
  fs::rename(dir_ / "ship" / "Trivia.exe", dir_ / "ship" / "TRIVIA.EXE");
  EXPECT_EQ(Launch("0\n").exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "runs.log"), "trivia\n");
  EXPECT_TRUE(fs::exists(Disk() / "TRIVIA.EXE"));
}

// Files already in place are not written again: a program disk that is up to date starts
// however read-only it is, the shipped folder itself included. A shipped file that changed is
// still brought in.
TEST_F(LauncherTest, FilesAlreadyInPlaceAreLeftAlone) {
  WriteFile(dir_ / "ship" / "gamepics.img", "pictures");
  ASSERT_EQ(Launch("0\n").exit_code, 0);
  WriteFile(dir_ / "ship" / "gamepics.img", "new pictures");
  ASSERT_EQ(Launch("0\n").exit_code, 0);
  EXPECT_EQ(ReadFile(Disk() / "gamepics.img"), "new pictures");

  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  for (const char* name : {"Trivia.exe", "gamepics.img"}) {
    fs::last_write_time(Disk() / name, long_ago);
    fs::permissions(Disk() / name, fs::perms::owner_read, fs::perm_options::replace);
  }
  fs::permissions(Disk(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  const RunResult r = Launch("0\n");
  fs::permissions(Disk(), fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  for (const char* name : {"Trivia.exe", "gamepics.img"}) {
    EXPECT_EQ(fs::last_write_time(Disk() / name), long_ago) << name << " was written again";
  }

  // The shipped folder as the program disk, read-only: nothing to copy onto itself.
  WriteFile(dir_ / "ship" / "datadisk", "A\r\n");
  fs::permissions(dir_ / "ship", fs::perms::owner_read | fs::perms::owner_exec,
                  fs::perm_options::replace);
  fs::remove(dir_ / "runs.log");
  const RunResult in_place = Launch("0\n", {{"TRIVIA_PROGRAM_DISK_DIR", (dir_ / "ship").string()}});
  fs::permissions(dir_ / "ship", fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_EQ(in_place.exit_code, 0) << in_place.stderr_text;
  EXPECT_EQ(ReadFile(dir_ / "runs.log"), "trivia\n");
}

// Ctrl+C in the terminal reaches the launcher as well as the program. Whatever the program
// ends with then, the launcher starts nothing more, and the program's last words, which pass
// through the launcher on their way to the terminal, are not cut off.
TEST_F(LauncherTest, CtrlCStopsTheLauncherWithTheProgram) {
  constexpr const char* kSetsid = "/usr/bin/setsid";
  if (::access(kSetsid, X_OK) != 0) GTEST_SKIP() << "no setsid to give the launcher its own group";
  struct Case {
    const char* codes;
    const char* runs;
    int exit_code;
  };
  for (const Case& c : {Case{"interrupt 1\n1\n0\n", "trivia\n", 1},
                        Case{"1\ninterrupt 1\n0\n", "trivia\ncatedit\n", 1},
                        Case{"interrupt 0\n1\n", "trivia\n", 0}}) {
    fs::remove(dir_ / "runs.log");
    std::vector<std::string> argv = {kSetsid, "--wait", Launcher()};
    for (const std::string& folder : Folders()) argv.push_back(folder);
    const RunResult r = LaunchWith(argv, c.codes);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.codes << r.stderr_text;
    EXPECT_EQ(ReadFile(dir_ / "runs.log"), c.runs) << c.codes;
    EXPECT_NE(r.stderr_text.find(": interrupted"), std::string::npos) << c.codes << r.stderr_text;
  }
}

struct BadStart {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the scratch folder
  const char* says;
  std::map<std::string, std::string> env = {};
};
void PrintTo(const BadStart& c, std::ostream* os) { *os << c.name; }

class LauncherRefuses : public LauncherTest, public ::testing::WithParamInterface<BadStart> {};

// A failed `cd` once left the folder name empty, and the launcher copied every file of / into
// the program disk and ran /trivia.
TEST_P(LauncherRefuses, BeforeCopyingOrRunningAnything) {
  fs::create_directories(dir_ / "empty");
  fs::create_directories(dir_ / "unrunnable");
  WriteFile(dir_ / "unrunnable" / "trivia", "#!/bin/sh\necho trivia >> \"$RUNS\"\n");
  fs::permissions(dir_ / "unrunnable" / "trivia", fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> argv = {Launcher()};
  for (std::string a : GetParam().args) {
    if (const std::size_t at = a.find('@'); at != std::string::npos) {
      a.replace(at, 1, dir_.path().string());
    }
    argv.push_back(a);
  }
  const RunResult r = LaunchWith(argv, "0\n", GetParam().env);
  EXPECT_EQ(r.exit_code, 2) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find(std::string("quimbaly: ") + GetParam().says), std::string::npos)
      << r.stderr_text;
  EXPECT_FALSE(fs::exists(dir_ / "runs.log")) << "a program ran";
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "the program disk was touched";
  // Nothing made anywhere else either, such as a data home relative to where it started.
  std::set<std::string> entries;
  for (const auto& e : fs::directory_iterator(dir_.path())) {
    entries.insert(e.path().filename().string());
  }
  EXPECT_EQ(entries, (std::set<std::string>{"bin", "codes.txt", "empty", "ship", "unrunnable"}));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, LauncherRefuses,
    ::testing::Values(
        BadStart{
            "program folder missing", {"--programs=@/nowhere", "--shipped=@/ship"}, "no folder"},
        BadStart{
            "program folder empty text", {"--programs=", "--shipped=@/ship"}, "no folder \"\""},
        BadStart{"program folder is a file",
                 {"--programs=@/ship/Trivia.exe", "--shipped=@/ship"},
                 "no folder"},
        BadStart{"no trivia in the program folder",
                 {"--programs=@/empty", "--shipped=@/ship"},
                 "no runnable trivia"},
        BadStart{"trivia not runnable",
                 {"--programs=@/unrunnable", "--shipped=@/ship"},
                 "no runnable trivia"},
        BadStart{"shipped files folder missing",
                 {"--programs=@/bin", "--shipped=/nonexistent"},
                 "no folder \"/nonexistent\""},
        BadStart{"shipped files folder empty text",
                 {"--programs=@/bin", "--shipped="},
                 "no folder \"\""},
        // Any other folder would be copied into the user's data, /etc with its shadow file.
        BadStart{"shipped files folder without the marker",
                 {"--programs=@/bin", "--shipped=@/empty"},
                 "no Trivia.exe in"},
        BadStart{"a system folder as the shipped files",
                 {"--programs=@/bin", "--shipped=/etc"},
                 "no Trivia.exe in \"/etc\""},
        // Without an absolute data home the program disk would land wherever the launcher starts.
        BadStart{"HOME empty",
                 {"--programs=@/bin", "--shipped=@/ship"},
                 "HOME is \"\"",
                 {{"HOME", ""}, {"XDG_DATA_HOME", ""}}},
        BadStart{"HOME relative",
                 {"--programs=@/bin", "--shipped=@/ship"},
                 "HOME is \"home\"",
                 {{"HOME", "home"}, {"XDG_DATA_HOME", ""}}},
        BadStart{"HOME and XDG_DATA_HOME relative",
                 {"--programs=@/bin", "--shipped=@/ship"},
                 "HOME is \"home\"",
                 {{"HOME", "home"}, {"XDG_DATA_HOME", "data"}}},
        // A command line it cannot use: the usage follows the reason.
        BadStart{"an unknown option",
                 {"--programs=@/bin", "--shipped=@/ship", "--bogus"},
                 "unknown option '--bogus'"},
        BadStart{"a setting without its value",
                 {"--programs=@/bin", "--shipped=@/ship", "--answer-time="},
                 "'--answer-time=' needs a value"},
        BadStart{"two programs to start",
                 {"--programs=@/bin", "--shipped=@/ship", "catedit", "trivia"},
                 "one program to start"},
        BadStart{"a word that is no program",
                 {"--programs=@/bin", "--shipped=@/ship", "quiztool"},
                 "unexpected argument 'quiztool'"}));

}  // namespace
