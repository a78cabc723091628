// Files with no end: a FIFO (which blocks an open until a writer comes) or a link to /dev/zero
// (which never ends) in place of a file the programs read; and a symlink that leads out of the
// file's disk to a file elsewhere, which would show and print what is not the disk's. Each is
// refused at once as a folder is (error 5), and the run ends in its ordinary way; a wrapper stops
// a run that hangs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

constexpr int kTimedOut = 124;  // what timeout(1) ends with when it had to stop the program

enum class Kind { kFifo, kZero, kOutside };

// `outside` is a folder beside the disks, for the files moved out of them.
void MakeSpecial(const fs::path& path, Kind kind, const fs::path& outside = {}) {
  if (kind == Kind::kOutside) {
    // The file as it was, moved out of its disk, with a symlink to it in its place.
    fs::create_directories(outside);
    const fs::path moved = outside / path.filename();
    fs::rename(path, moved);
    fs::create_symlink(moved, path);
    return;
  }
  fs::remove(path);
  if (kind == Kind::kFifo) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  } else {
    fs::create_symlink("/dev/zero", path);
  }
}

RunResult RunWithin(const std::string& program, const fs::path& cwd, const fs::path& keys) {
  return RunCommand({"/usr/bin/timeout", "30", ProgramPath(program)}, cwd,
                    {{"TRIVIA_KEYS", keys.string()}});
}

struct RefusedFile {
  const char* program;
  const char* file;  // in the program disk, or on drive A
  const char* keys;
  int exit_code;
  const char* message;  // on stderr
};

// Runs each case with its file made of the kind.
void ExpectRefused(const std::vector<RefusedFile>& cases, Kind kind) {
  for (const RefusedFile& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    CopyProgramDisk(dir.path());
    WriteFile(dir / "datadisk", "A\r\n");
    fs::create_directories(dir / "drive-a");
    WriteFile(dir / "drive-a" / "DISKNAME.TRV", "Quiz\r\n");
    WriteFile(dir / "drive-a" / "CATEGORY.TRV", "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
    WriteFile(dir / "drive-a" / "Cat1.trv", " 5\r\n");
    MakeSpecial(dir / c.file, kind, dir / "outside");
    WriteFile(dir / "keys", c.keys);
    const RunResult r = RunWithin(c.program, dir.path(), dir / "keys");
    EXPECT_EQ(r.exit_code, c.exit_code) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find(c.message), std::string::npos) << r.stderr_text;
  }
}

TEST(FilesWithNoEnd, AreRefusedWithoutWaiting) {
  const std::vector<RefusedFile> cases = {
      {"trivia", "datadisk", "3", 5, "Runtime error 5"},
      {"trivia", "gamepics.img", "3", 5, "Runtime error 5"},
      {"trivia", "Trivia.pcx", "3", 0, ""},  // the title picture is not shown, as when missing
      {"trivia", "Cat1.trv", "11bob<Enter>1234", 5, "Runtime error 5"},
      {"catedit", "edpics.img", "", 5, "Runtime error 5"},
      {"catedit", "drive-a/CATEGORY.TRV", "<Enter><Esc>", 1,
       ""},  // the error beeps, the prompt again
      {"catedit", "drive-a/Cat1.trv", "<Enter>21", 5, "Runtime error 5"},
      {"disksetup", "datadisk", "<Enter>", 5, "Runtime error 5"},
  };
  for (const Kind kind : {Kind::kFifo, Kind::kZero}) {
    SCOPED_TRACE(kind == Kind::kFifo ? "a FIFO" : "/dev/zero");
    ExpectRefused(cases, kind);
  }
}

// The files as they were, each moved out of its disk and linked to from its place. A category
// on the data disk would show its questions, and print them.
TEST(FilesOutsideTheirDisk, AreRefusedAsSpecialFilesAre) {
  ExpectRefused({{"trivia", "datadisk", "3", 5, "Runtime error 5"},
                 {"trivia", "gamepics.img", "3", 5, "Runtime error 5"},
                 {"trivia", "Cat1.trv", "11bob<Enter>1234", 5, "Runtime error 5"},
                 {"catedit", "edpics.img", "", 5, "Runtime error 5"},
                 {"catedit", "drive-a/CATEGORY.TRV", "<Enter><Esc>", 1, ""},
                 {"catedit", "drive-a/Cat1.trv", "<Enter>21", 5, "Runtime error 5"},
                 {"disksetup", "datadisk", "<Enter>", 5, "Runtime error 5"}},
                Kind::kOutside);
}

TEST(FilesWithNoEnd, AKeyScriptMustBeARegularFile) {
  ScratchDir dir;
  CopyProgramDisk(dir.path());
  WriteFile(dir / "datadisk", "A\r\n");
  for (const Kind kind : {Kind::kFifo, Kind::kZero}) {
    MakeSpecial(dir / "keys", kind);
    const RunResult r = RunWithin("trivia", dir.path(), dir / "keys");
    EXPECT_EQ(r.exit_code, 251) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("is not a regular file"), std::string::npos) << r.stderr_text;
  }
}

}  // namespace
