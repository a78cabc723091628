// The command lines of the programs and the launcher: --help and --version on stdout with exit
// code 0, a command line they cannot use refused with the usage on stderr and exit code 2, and
// the line a program adds when it is started outside a program disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

const std::vector<std::string> kCommands = {"trivia", "catedit", "disksetup", "quiztool",
                                            "quimbaly"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The help fits one terminal screen of 80 by 25, so nothing scrolls away.
TEST(CommandLine, HelpIsOnStdoutAndFitsOneScreen) {
  ScratchDir dir;
  for (const std::string& command : kCommands) {
    const RunResult r = RunCommand({ProgramPath(command), "--help"}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << command << r.stderr_text;
    EXPECT_EQ(r.stderr_text, "") << command;
    EXPECT_TRUE(r.stdout_text.starts_with("Usage: " + command) ||
                r.stdout_text.starts_with("usage: " + command))
        << r.stdout_text;
    const std::vector<std::string> lines = Lines(r.stdout_text);
    EXPECT_LE(lines.size(), 24u) << command << "\n" << r.stdout_text;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << command << ": " << line;
    // Where files live and what the settings or exit codes are, not only the usage.
    EXPECT_NE(r.stdout_text.find("quimbaly-trivia/"), std::string::npos) << command;
    EXPECT_NE(r.stdout_text.find("Exit codes"), std::string::npos) << command;
  }
}

TEST(CommandLine, VersionIsTheBuildsVersion) {
  ScratchDir dir;
  for (const std::string& command : kCommands) {
    const RunResult r = RunCommand({ProgramPath(command), "--version"}, dir.path());
    EXPECT_EQ(r.exit_code, 0) << command << r.stderr_text;
    EXPECT_EQ(r.stdout_text, command + " (Quimbaly Trivia) " TRIVIA_VERSION "\n");
    EXPECT_EQ(r.stderr_text, "") << command;
  }
}

// Nothing starts: no window, no program disk laid out, the usage on stderr.
TEST(CommandLine, ACommandLineThatCannotBeUsedGetsTheUsage) {
  struct Case {
    std::string command;
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"trivia", {"--bogus"}, "unknown option '--bogus'"},
      {"trivia", {"-x"}, "unexpected argument '-x'"},
      {"trivia", {"--answer-time="}, "'--answer-time=' needs a value"},
      {"trivia", {"--answer-time=3"}, "answer-time takes a number from 5 to 240"},
      {"catedit", {"--fullscreen=maybe"}, "fullscreen takes yes or no"},
      {"catedit", {"--sound=off", "disk"}, "unexpected argument 'disk'"},
      {"catedit", {"--Sound=off"}, "unknown option '--Sound=off'"},
      {"disksetup", {"--printer"}, ""},  // a flag alone is a setting: runs, and finds no datadisk
      {"disksetup", {"--=x"}, "unknown option '--=x'"},
      {"quiztool", {"--bogus"}, "unknown command"},
      {"quimbaly", {"--bogus"}, "unknown option '--bogus'"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    std::vector<std::string> argv = {ProgramPath(c.command)};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const RunResult r = RunCommand(argv, dir.path(), {{"HOME", dir.path().string()}});
    EXPECT_EQ(r.exit_code, 2) << c.command << " " << c.args[0] << r.stderr_text;
    EXPECT_EQ(r.stdout_text, "") << c.command;
    if (c.says.empty()) continue;
    EXPECT_NE(r.stderr_text.find(c.says), std::string::npos) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("sage: " + c.command), std::string::npos) << r.stderr_text;
    EXPECT_FALSE(fs::exists(dir / "xdg")) << c.command << " laid out a program disk";
  }
}

// Started in a folder that is no program disk, a program ends as before, with "Runtime error 2"
// and its code, and one more line says where it looked and how to start it. In a program disk
// that lacks a file only the runtime error is said.
TEST(CommandLine, OutsideAProgramDiskTheProgramSaysWhereItLooked) {
  struct Case {
    std::string program;
    std::string start_with;
  };
  for (const Case& c : {Case{"trivia", "quimbaly"}, Case{"catedit", "quimbaly catedit"},
                        Case{"disksetup", "quimbaly disksetup"}}) {
    ScratchDir dir;
    const RunResult r = RunScripted(c.program, dir.path(), "<Enter>");
    EXPECT_EQ(r.exit_code, 2) << c.program;
    const std::string dir_name = fs::canonical(dir.path()).string();
    EXPECT_EQ(r.stderr_text, "Runtime error 2: file not found.\n" + c.program +
                                 ": no program disk in " + dir_name +
                                 " (no Trivia.exe there): start it with `" + c.start_with + "`.\n");

    WriteFile(dir / "TRIVIA.EXE", "marker");
    const RunResult marked = RunScripted(c.program, dir.path(), "<Enter>");
    EXPECT_EQ(marked.exit_code, 2) << c.program;
    EXPECT_EQ(marked.stderr_text, "Runtime error 2: file not found.\n") << c.program;
  }
}

}  // namespace
