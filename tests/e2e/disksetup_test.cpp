// The setup program end to end: scripted runs checked through the text dump and the written
// `datadisk`, and real runs in a pseudo-terminal for the terminal's restoration.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunResult;
using testing_support::RunScripted;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// The dump is checked against this fixed size, and the tests count columns 1 to 80 and rows 1 to
// 25 within it.
constexpr int kColumns = 80;
constexpr int kRows = 25;
// Exit code of a run whose key script ends while the program still waits for a key. The tests use
// it to tell that case from a normal end (0) and from file errors (2 and 5).
constexpr int kScriptUsedUp = 250;

// The 75-line text dump: characters, then foreground and background colours in hex.
struct TextDump {
  std::vector<std::string> lines;

  // The accessors below index without bounds checks, so a dump has to pass this first: 3 * 25 = 75
  // lines of 80 characters.
  bool Valid() const {
    if (lines.size() != 3 * kRows) return false;
    for (const auto& l : lines) {
      if (l.size() != kColumns) return false;
    }
    return true;
  }
  // Columns and rows count from 1.
  char Ch(int col, int row) const { return lines[row - 1][col - 1]; }
  // The colour planes follow the 25 text lines, so the same cell sits 25 lines further down for
  // the foreground and 50 for the background. Fg(5, 9) reads lines[33][4] and Bg(5, 9) reads
  // lines[58][4].
  char Fg(int col, int row) const { return lines[kRows + row - 1][col - 1]; }
  char Bg(int col, int row) const { return lines[2 * kRows + row - 1][col - 1]; }
  std::string Row(int row) const { return lines[row - 1]; }
  // A row's text without the blanks after it.
  std::string Text(int row) const {
    std::string t = Row(row);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  // The options of row 9 that are highlighted, as letters.
  std::string HighlightedOptions() const {
    // An option is three cells wide, blank, letter, blank, and starts every four columns: drive 1
    // (B) covers columns 5 to 7. It counts as highlighted only if all three cells are colour 0 on
    // 7. A correct screen gives one letter; an empty or longer result means that no option or
    // several are lit.
    std::string letters;
    for (int drive = 0; drive < 4; ++drive) {
      const int col = 1 + drive * 4;
      bool all = true;
      for (int c = col; c < col + 3; ++c) all = all && Fg(c, 9) == '0' && Bg(c, 9) == '7';
      if (all) letters += static_cast<char>('A' + drive);
    }
    return letters;
  }
};

// Splits at line feeds. A closing line feed adds no empty line, and a last line without one is
// still kept, so Valid() sees the true count either way.
TextDump ReadDump(const fs::path& path) {
  TextDump dump;
  const std::string text = ReadFile(path);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      dump.lines.push_back(text.substr(start));
      break;
    }
    dump.lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return dump;
}

// One scripted run in its own program disk.
struct SetupRun {
  RunResult result;
  std::optional<std::string> datadisk;  // the file afterwards, if there is one
  std::vector<TextDump> screens;        // one per wait for a key
  TextDump last;                        // the screen at the end
};

// ReadOnly stands for a write-protected program disk: the folder can be listed and its files read,
// but an ordinary user can make or rename nothing in it.
enum class Folder { Writable, ReadOnly };

// Runs disksetup once in a fresh folder and gathers all the tests look at. The key script and the
// screen dumps are kept beside the disk folder, not in it, so whatever is found there besides
// `datadisk` was left by the program. Without a value for datadisk the file is not made at all,
// which differs from an empty file.
SetupRun RunSetup(const std::optional<std::string>& datadisk, const std::string& keys,
                  Folder folder = Folder::Writable) {
  ScratchDir dir;
  const fs::path disk = dir / "disk";
  const fs::path screens = dir / "screens";
  fs::create_directories(disk);
  fs::create_directories(screens);
  if (datadisk) WriteFile(disk / "datadisk", *datadisk);
  // The key script lives in the program disk; write it before the folder is made read-only.
  WriteFile(dir / "keys", keys);
  if (folder == Folder::ReadOnly) {
    fs::permissions(disk,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
  }
  SetupRun run;
  run.result = testing_support::RunCommand({testing_support::ProgramPath("disksetup")}, disk,
                                           {{"TRIVIA_KEYS", (dir / "keys").string()},
                                            {"TRIVIA_SCREEN", (dir / "last.txt").string()},
                                            {"TRIVIA_SCREENS", screens.string()}});
  // Entries of a folder without write permission cannot be removed, so the owner's rights come
  // back before the scratch folder goes out of scope.
  fs::permissions(disk, fs::perms::owner_all, fs::perm_options::add);
  for (const auto& entry : fs::directory_iterator(disk)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "datadisk") << "left behind in the program disk: " << name;
  }
  if (fs::exists(disk / "datadisk")) run.datadisk = ReadFile(disk / "datadisk");
  // Dumps are numbered from 0001.txt in the order of the waits, and the first number without a
  // file ends the list. The buffer has room to spare: even a ten-digit number with ".txt" and the
  // terminator takes 15 bytes.
  for (int i = 1;; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.txt", i);
    if (!fs::exists(screens / name)) break;
    run.screens.push_back(ReadDump(screens / name));
    // EXPECT rather than ASSERT, here and below, because GoogleTest's ASSERT macros return without
    // a value and cannot be used in a function that returns one.
    EXPECT_TRUE(run.screens.back().Valid()) << name;
  }
  // Read after failed runs too, so the program has to leave a full-size final dump even when it
  // stops before the first key.
  run.last = ReadDump(dir / "last.txt");
  EXPECT_TRUE(run.last.Valid());
  return run;
}

// Padded to 45 characters, the width of the dashes under it.
const std::string kTitle = "       Quimbaly Trivia Data Disk Setup       ";
const std::string kDashes(45, '-');
// 40 characters with the closing blank, so the highlighted drive text after it starts in column
// 41. The column numbers in the tests below rest on this.
const std::string kLead = "The current data disk location is drive ";

TEST(DiskSetup, ShowsTheSetupScreenAndRewritesTheSameDrive) {
  const SetupRun run = RunSetup("B\r\n", "<Enter>");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.stderr_text;
  EXPECT_EQ(run.datadisk, "B\r\n");
  ASSERT_EQ(run.screens.size(), 1u);
  const TextDump& s = run.screens[0];

  const std::vector<std::string> rows = {
      kTitle,
      kDashes,
      "",
      kLead + " B .",
      "",
      "Use arrow keys to highlight data disk",
      "location, then press ENTER.",
      "",
      " A   B   C   D",
  };
  // Rows past the list must be blank, and every row is compared at its full 80 columns, so stray
  // characters anywhere fail the test.
  for (int row = 1; row <= kRows; ++row) {
    const std::string want = row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
    EXPECT_EQ(s.Row(row), want + std::string(kColumns - want.size(), ' ')) << "row " << row;
  }
  // Highlighted: " B " after the lead on row 4 and the option B; everything else written is
  // white on black, and no other cell has a light background.
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      // Row 4 has " B " in columns 41 to 43 with the full stop in 44; on row 9 option B covers
      // columns 5 to 7.
      const bool lit = (row == 4 && col >= 41 && col <= 43) || (row == 9 && col >= 5 && col <= 7);
      EXPECT_EQ(s.Bg(col, row), lit ? '7' : '0') << "col " << col << " row " << row;
      if (lit) {
        EXPECT_EQ(s.Fg(col, row), '0') << "col " << col << " row " << row;
      } else if (s.Ch(col, row) != ' ') {
        EXPECT_EQ(s.Fg(col, row), 'f') << "col " << col << " row " << row;
      }
    }
  }
  // The loop above skips the colour of unlit blanks. Here the cells of options A (1 to 3), C (9 to
  // 11) and D (13 to 15) are checked on row 9 with their blanks, and column 44, the full stop, on
  // row 4.
  for (int col : {1, 2, 3, 9, 10, 11, 13, 14, 15, 44}) {
    EXPECT_EQ(s.Fg(col, col == 44 ? 4 : 9), 'f')
        << col;  // the blanks of the options are written too
  }

  // The closing message stands alone: the setup screen has been cleared from under it.
  EXPECT_EQ(run.last.Text(1), "Installation Complete.");
  for (int row = 2; row <= kRows; ++row) EXPECT_EQ(run.last.Text(row), "") << row;
}

// The choice wraps at both ends, and capital K and M act as Left and Right while small k and m do
// nothing. There is one dump before each key is taken, so "B" with three Lefts and Enter shows B,
// A, D, C and writes C.
TEST(DiskSetup, ArrowsAndTheirLettersMoveRoundTheFourDrives) {
  struct MoveCase {
    std::string start;
    std::string keys;
    std::string highlights;  // the highlighted option at each wait
    std::string written;
  };
  const MoveCase cases[] = {
      {"A", "<Left><Enter>", "AD", "D"},
      {"D", "<Right><Enter>", "DA", "A"},
      {"A", "K<Enter>", "AD", "D"},
      {"D", "M<Enter>", "DA", "A"},
      {"B", "<Left><Left><Left><Enter>", "BADC", "C"},
      {"B", "<Right><Right><Right><Right><Enter>", "BCDAB", "B"},
      {"C", "kmJ<Up><Down><Home>1b<Esc><Tab><Space><Enter>", "CCCCCCCCCCCC", "C"},
      {"C", "<ext 13><Right><Enter>", "CCD", "C"},  // an extended 13 ends the choice too
  };
  for (const auto& c : cases) {
    const SetupRun run = RunSetup(c.start + "\r\n", c.keys);
    ASSERT_EQ(run.result.exit_code, 0) << c.keys << run.result.stderr_text;
    EXPECT_EQ(run.datadisk, c.written + "\r\n") << c.keys;
    std::string seen;
    for (const auto& s : run.screens) {
      const std::string lit = s.HighlightedOptions();
      // A screen without exactly one lit option adds "?", which keeps one character per screen and
      // can match no expected letter.
      seen += lit.size() == 1 ? lit : "?";
      EXPECT_EQ(s.Row(4), kLead + " " + c.start + " ." + std::string(kColumns - 44, ' '))
          << "row 4 shows the recorded drive, not the choice";
    }
    // Only as many letters are compared as there were waits. With <ext 13> the run ends at the
    // first wait, so "C" is compared with the start of "CCD"; the written C then shows that the
    // Right after it was not taken.
    EXPECT_EQ(seen, c.highlights.substr(0, seen.size())) << c.keys;
  }
}

// Only the first character of the line is replaced, so "B:" becomes "C:". The highlight on row 4
// grows with the text: " B: " fills columns 41 to 44 and the full stop moves to 45.
TEST(DiskSetup, KeepsWhatFollowsTheLetter) {
  const SetupRun run = RunSetup("B:\r\n", "<Right><Enter>");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.stderr_text;
  EXPECT_EQ(run.datadisk, "C:\r\n");
  // at() throws when the dump is missing, which fails the test instead of reading past the end of
  // the vector.
  const TextDump& s = run.screens.at(0);
  EXPECT_EQ(s.Text(4), kLead + " B: .");
  for (int col = 41; col <= 44; ++col) {
    EXPECT_EQ(s.Bg(col, 4), '7') << col;
    EXPECT_EQ(s.Fg(col, 4), '0') << col;
  }
  EXPECT_EQ(s.Bg(45, 4), '0');
  EXPECT_EQ(s.Fg(45, 4), 'f');
  EXPECT_EQ(s.HighlightedOptions(), "B");
  EXPECT_EQ(run.screens.at(1).HighlightedOptions(), "C");
}

// The chosen letter takes the place of the first character, whatever that was, and the rest stays:
// "xyz" with Left goes from A round to D and gives "Dyz", and " B" gives "AB" because the blank is
// what gets replaced. An empty line simply gains the letter.
TEST(DiskSetup, LinesWithoutADriveStartOnAAndSaySo) {
  const std::string kNote = "The recorded drive is not one of A to D; the highlight starts on A.";
  struct BadCase {
    std::string file;
    std::string shown;  // row 4 between the highlighted blanks
    std::string keys;
    std::string written;
    bool note;
  };
  const BadCase cases[] = {
      {"\r\n", "", "<Enter>", "A\r\n", true},
      {"", "", "<Right><Enter>", "B\r\n", true},  // an empty file
      {"E\r\n", "E", "<Enter>", "A\r\n", true},
      {"xyz\r\n", "xyz", "<Left><Enter>", "Dyz\r\n", true},
      {"1\r\n", "1", "<Enter>", "A\r\n", true},
      {" B\r\n", " B", "<Enter>", "AB\r\n", true},
      {"c:\r\n", "c:", "<Enter>", "C:\r\n", false},  // a lower-case drive is that drive
      {"\x01\r\n", "?", "<Enter>", "A\r\n", true},
  };
  for (const auto& c : cases) {
    const SetupRun run = RunSetup(c.file, c.keys);
    ASSERT_EQ(run.result.exit_code, 0) << c.shown << run.result.stderr_text;
    EXPECT_EQ(run.datadisk, c.written) << c.shown;
    const TextDump& s = run.screens.at(0);
    EXPECT_EQ(s.Text(4), kLead + " " + c.shown + " .");
    // The one case without the note is "c:", which starts on C; all the others start on A.
    EXPECT_EQ(s.HighlightedOptions(), c.note ? "A" : "C") << c.shown;
    EXPECT_EQ(s.Text(11), c.note ? kNote : "") << c.shown;
  }
}

// The line ends at CR LF, not at LF alone. The check of row 6 shows that the odd byte did not push
// the rows below it down.
TEST(DiskSetup, OddBytesInTheLineNeitherBreakTheScreenNorGetLost) {
  // A lone LF is a character of the line: shown as a glyph, written back unchanged.
  SetupRun run = RunSetup("B\nC\r\n", "<Left><Enter>");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.stderr_text;
  EXPECT_EQ(run.datadisk, "A\nC\r\n");
  EXPECT_EQ(run.screens.at(0).Text(4), kLead + " B?C .");
  EXPECT_EQ(run.screens.at(0).Text(6), "Use arrow keys to highlight data disk");

  // Only the first line counts, up to a Ctrl-Z; the file is rewritten as that one line.
  run = RunSetup("D\r\nsecond\r\n", "<Enter>");
  EXPECT_EQ(run.datadisk, "D\r\n");
  // The escape ends after \x1a because g is no hexadecimal digit; a text starting with a to f
  // would be swallowed into it.
  run = RunSetup("D\x1agarbage", "<Enter>");
  EXPECT_EQ(run.datadisk, "D\r\n");
}

// 300 characters go in and 255 are kept: the new letter and 254 of the x's. On screen the row is
// filled exactly: 40 for the lead, 2 for " C", 33 x's, 3 dots and 2 for " ." make 80, and the
// empty row 5 shows that nothing wrapped.
TEST(DiskSetup, ALongLineIsCutOnScreenAndKeptUpTo255) {
  const std::string rest(299, 'x');
  const SetupRun run = RunSetup("C" + rest + "\r\n", "<Right><Enter>");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.stderr_text;
  EXPECT_EQ(run.datadisk, "D" + rest.substr(0, 254) + "\r\n");
  const TextDump& s = run.screens.at(0);
  EXPECT_EQ(s.Row(4), kLead + " C" + std::string(33, 'x') + "... .");
  EXPECT_EQ(s.Text(5), "");
  EXPECT_EQ(s.Text(6), "Use arrow keys to highlight data disk");
  EXPECT_EQ(s.HighlightedOptions(), "C");
}

TEST(DiskSetup, MissingOrUnreadableDataDiskIsAFileError) {
  SetupRun run = RunSetup(std::nullopt, "<Enter>");
  EXPECT_EQ(run.result.exit_code, 2);
  EXPECT_NE(run.result.stderr_text.find("2"), std::string::npos) << run.result.stderr_text;
  EXPECT_FALSE(run.datadisk.has_value()) << "nothing is created";
  EXPECT_TRUE(run.screens.empty()) << "no key is read";
}

TEST(DiskSetup, UnreadableDataDiskIsAFileError) {
  ScratchDir dir;
  // A folder of that name exists but cannot be read as a file, so the error is 5 and not the 2 of
  // a missing file.
  fs::create_directory(dir / "datadisk");
  const RunResult r = RunScripted("disksetup", dir.path(), "<Enter>");
  EXPECT_EQ(r.exit_code, 5) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("5"), std::string::npos) << r.stderr_text;
}

TEST(DiskSetup, WriteProtectionIsAFileErrorAndKeepsTheOldFile) {
  // A read-only folder (a write-protected disk).
  SetupRun run = RunSetup("B:\r\n", "<Right><Enter>", Folder::ReadOnly);
  EXPECT_EQ(run.result.exit_code, 5) << run.result.stderr_text;
  EXPECT_NE(run.result.stderr_text.find("5"), std::string::npos) << run.result.stderr_text;
  EXPECT_EQ(run.datadisk, "B:\r\n");
  EXPECT_NE(run.last.Text(1), "Installation Complete.");

  // A read-only file in a writable folder.
  ScratchDir dir;
  // On POSIX a rename over a read-only file succeeds if the folder is writable, so the file's own
  // permission has to be respected by the program for this to end with error 5.
  WriteFile(dir / "datadisk", "B\r\n");
  fs::permissions(dir / "datadisk",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
  const RunResult r = RunScripted("disksetup", dir.path(), "<Right><Enter>");
  EXPECT_EQ(r.exit_code, 5) << r.stderr_text;
  EXPECT_EQ(ReadFile(dir / "datadisk"), "B\r\n");
}

TEST(DiskSetup, CtrlCLeavesWithoutWriting) {
  // The highlight has already moved to C when Ctrl+C comes, so an unchanged file shows that only
  // confirming the choice writes it.
  const SetupRun run = RunSetup("B\r\n", "<Right><Ctrl+C>");
  EXPECT_EQ(run.result.exit_code, 0) << run.result.stderr_text;
  EXPECT_EQ(run.datadisk, "B\r\n");
  EXPECT_EQ(run.last.Text(1), "Installation cancelled; datadisk not changed.");
}

TEST(DiskSetup, AnExtendedKeyWithCode3IsNoCtrlC) {
  // The extended key neither cancels nor moves the highlight: Right still goes from B to C and
  // Enter writes it.
  const SetupRun run = RunSetup("B\r\n", "<ext 3><Right><Enter>");
  EXPECT_EQ(run.result.exit_code, 0) << run.result.stderr_text;
  EXPECT_EQ(run.datadisk, "C\r\n");
}

TEST(DiskSetup, ScriptRunningOutWritesNothing) {
  const SetupRun run = RunSetup("B\r\n", "<Right>");
  EXPECT_EQ(run.result.exit_code, kScriptUsedUp);
  EXPECT_EQ(run.datadisk, "B\r\n");
  // The move reached the screen, yet without Enter it did not reach the file.
  EXPECT_EQ(run.last.HighlightedOptions(), "C");
}

// ---- Real runs in a pseudo-terminal ----

// disksetup on a pseudo-terminal of the given size, as a user would start it.
class PtyRun {
 public:
  // A failed step returns early and leaves pid_ at -1, which Started() reports; tests must check
  // that before using the object. The terminal modes are saved before the fork, so they are the
  // ones the program finds.
  PtyRun(const fs::path& cwd, int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    ::tcgetattr(slave_, &before_);
    // Nothing is ever written to this pipe. The program inherits the write end, the kernel closes
    // it at exit, and the read end then reports a hang-up. The master side cannot tell this,
    // because the parent keeps its own slave descriptor open.
    int exit_pipe[2];
    if (::pipe(exit_pipe) != 0) return;
    const std::string program = testing_support::ProgramPath("disksetup");
    pid_ = ::fork();
    // setsid() has to come before TIOCSCTTY, since only a session leader can take a controlling
    // terminal.
    if (pid_ == 0) {
      ::close(master_);
      ::close(exit_pipe[0]);  // the write end stays open until the program is gone
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(slave_, 0);
      ::dup2(slave_, 1);
      ::dup2(slave_, 2);
      // If the slave already is one of the descriptors 0 to 2, closing it would take away a
      // standard stream.
      if (slave_ > 2) ::close(slave_);
      // _exit skips the exit handlers and buffered output copied from the test process. 127 is
      // also the code when the program cannot be started.
      if (::chdir(cwd.c_str()) != 0) ::_exit(127);
      ::unsetenv("TRIVIA_KEYS");
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      ::unsetenv("LC_ALL");
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(exit_pipe[1]);
    // The parent's copy of the write end is closed first; while it stayed open, the read end would
    // never report the hang-up.
    gone_ = exit_pipe[0];
  }

  ~PtyRun() {
    // Reached when a test gives up early or Finish() ran out of time. A process already waited for
    // is left alone, as its number may belong to another one by then.
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, gone_}) {
      if (fd >= 0) ::close(fd);
    }
  }

  bool Started() const { return pid_ > 0; }

  // Reads the output until it holds text (from offset on), the program ends, or 10 s pass.
  bool WaitFor(const std::string& text, std::size_t from = 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The search covers all output gathered so far, so a text that arrives split over two reads is
    // still found.
    while (output_.find(text, from) == std::string::npos) {
      if (!ReadSome(until)) return output_.find(text, from) != std::string::npos;
    }
    return true;
  }

  void Type(const std::string& bytes) {
    // The result is dropped on purpose: keys that do not arrive leave the program waiting, and
    // Finish() then returns -1.
    [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
  }
  void Resize(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the terminal sends SIGWINCH to the program
  }
  void Signal(int sig) { ::kill(pid_, sig); }

  // Reads everything until the program is gone; its exit code, or -1.
  int Finish() {
    // Output is read while waiting, because a program blocked on a full terminal buffer would
    // never exit. The hang-up may be seen before the last output has been read, hence the second
    // loop. After a timeout the process is not waited for here, and the destructor ends it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!gone_seen_ && ReadSome(until)) {
    }
    if (!gone_seen_) return -1;
    while (ReadAvailable()) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    // Death by a signal is given as a shell does: SIGTERM, 15, becomes 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // The terminal modes a shell relies on are back as they were before the program started.
  void ExpectTerminalRestored() const {
    // The parent's slave descriptor outlives the program, so the modes can still be read. Only the
    // flags named here are compared.
    termios after{};
    ASSERT_EQ(::tcgetattr(slave_, &after), 0);
    constexpr tcflag_t kLocal = ECHO | ICANON | ISIG | IEXTEN;
    EXPECT_EQ(after.c_lflag & kLocal, before_.c_lflag & kLocal);
    EXPECT_EQ(after.c_iflag & (ICRNL | IXON), before_.c_iflag & (ICRNL | IXON));
    EXPECT_EQ(after.c_oflag & OPOST, before_.c_oflag & OPOST);
  }

  // What the program wrote after leaving the alternate screen: the ordinary terminal.
  std::string AfterScreen() const {
    const std::string leave = "\x1b[?1049l";
    // The last switch counts. If the program never left the alternate screen the result is empty,
    // so a search for its closing words fails.
    const std::size_t at = output_.rfind(leave);
    return at == std::string::npos ? std::string() : output_.substr(at + leave.size());
  }
  const std::string& Output() const { return output_; }

 private:
  // True means that something happened before the deadline, not that text arrived; callers check
  // again and loop. False means that the time is up or poll failed.
  bool ReadSome(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{master_, POLLIN, 0}, {gone_, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) return false;
    if (fds[0].revents & POLLIN) ReadAvailable();
    if (fds[1].revents & (POLLIN | POLLHUP)) gone_seen_ = true;
    return true;
  }
  bool ReadAvailable() {
    // A poll with no waiting time makes sure that the read below does not block. One call takes at
    // most 4096 bytes, so draining needs a loop.
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN)) return false;
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  // Read end of the exit pipe. Like the other descriptors it is -1 until opened, which the
  // destructor relies on.
  int gone_ = -1;
  pid_t pid_ = -1;
  // Set once the exit status has been collected; gone_seen_ only says that the exit was noticed.
  bool waited_ = false;
  bool gone_seen_ = false;
  termios before_{};
  std::string output_;
};

// The arrows as a terminal sends them once the program has switched it to keypad mode.
constexpr char kRightArrow[] = "\x1bOC";
constexpr char kLeftArrow[] = "\x1bOD";

TEST(DiskSetupTerminal, EnterWritesRestoresAndLeavesTheLastWordsVisible) {
  ScratchDir dir;
  WriteFile(dir / "datadisk", "B:\r\n");
  PtyRun run(dir.path(), 80, 25);
  ASSERT_TRUE(run.Started());
  // "ENTER." ends the instructions, so the setup screen is up before keys are typed. Earlier keys
  // could still meet the ordinary terminal modes, where Ctrl+C raises a signal.
  ASSERT_TRUE(run.WaitFor("ENTER.")) << run.Output();
  run.Type(kRightArrow);
  run.Type(kRightArrow);
  run.Type(kLeftArrow);
  run.Type("\r");
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_EQ(ReadFile(dir / "datadisk"), "C:\r\n");
  run.ExpectTerminalRestored();
  EXPECT_NE(run.AfterScreen().find("Installation Complete."), std::string::npos) << run.Output();
}

TEST(DiskSetupTerminal, CtrlCRestoresWithoutWriting) {
  ScratchDir dir;
  WriteFile(dir / "datadisk", "A\r\n");
  PtyRun run(dir.path(), 80, 25);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitFor("ENTER.")) << run.Output();
  run.Type(kRightArrow);
  // Typed as a key, Ctrl+C ends with exit code 0, unlike a SIGINT sent from outside, which gives
  // 130 in the next test.
  run.Type("\x03");
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  EXPECT_EQ(ReadFile(dir / "datadisk"), "A\r\n");
  run.ExpectTerminalRestored();
  EXPECT_NE(run.AfterScreen().find("cancelled"), std::string::npos) << run.Output();
}

TEST(DiskSetupTerminal, SignalsRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    ScratchDir dir;
    WriteFile(dir / "datadisk", "A\r\n");
    PtyRun run(dir.path(), 80, 25);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitFor("ENTER.")) << run.Output();
    run.Signal(sig);
    // SIGHUP gives 129, SIGINT 130 and SIGTERM 143. Finish() returns the same numbers for a
    // process simply killed by the signal, so it is the check of the terminal modes that shows the
    // program cleaned up.
    EXPECT_EQ(run.Finish(), 128 + sig) << sig;
    EXPECT_EQ(ReadFile(dir / "datadisk"), "A\r\n") << sig;
    run.ExpectTerminalRestored();
  }
}

TEST(DiskSetupTerminal, AFileErrorIsReportedOnTheRestoredTerminal) {
  ScratchDir dir;
  WriteFile(dir / "datadisk", "B\r\n");
  // The folder stays readable, so the program starts and shows its screen; the error comes only
  // when Enter makes it write.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec,
                  fs::perm_options::replace);
  PtyRun run(dir.path(), 80, 25);
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.WaitFor("ENTER.")) << run.Output();
  run.Type("\r");
  EXPECT_EQ(run.Finish(), 5) << run.Output();
  run.ExpectTerminalRestored();
  EXPECT_NE(run.AfterScreen().find("error 5"), std::string::npos) << run.Output();
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(ReadFile(dir / "datadisk"), "B\r\n");
}

TEST(DiskSetupTerminal, SmallTerminalsShowWhatFitsAndStillWork) {
  struct Size {
    int cols, rows;
    const char* first_drawn;  // the notice, when the terminal hides part of the screen
  };
  // What is drawn takes 45 columns and 9 rows. That fits 60x12, so the normal text is expected
  // there, while 40 columns are too few and bring the notice, itself cut to the width of the
  // terminal.
  for (const Size size : {Size{40, 10, "Enlarge the terminal to 80x25"}, Size{60, 12, "ENTER."},
                          Size{10, 2, "Enlarge t"}, Size{1, 1, "E"}}) {
    ScratchDir dir;
    WriteFile(dir / "datadisk", "D\r\n");
    PtyRun run(dir.path(), size.cols, size.rows);
    ASSERT_TRUE(run.Started());
    // Something of the screen is drawn before the first key is typed.
    ASSERT_TRUE(run.WaitFor("\x1b[?1049h"));
    // The switch to the alternate screen is 8 bytes long; searching after it finds only what was
    // drawn on that screen.
    ASSERT_TRUE(run.WaitFor(size.first_drawn, run.Output().find("\x1b[?1049h") + 8))
        << size.cols << "x" << size.rows << run.Output();
    // Two size changes come right before the keys, with no wait for a redraw. The choice must
    // survive them: Right from D wraps to A, which Enter writes.
    run.Resize(80, 25);
    run.Resize(5, 3);
    run.Type(kRightArrow);
    run.Type("\r");
    EXPECT_EQ(run.Finish(), 0) << size.cols << "x" << size.rows;
    EXPECT_EQ(ReadFile(dir / "datadisk"), "A\r\n") << size.cols << "x" << size.rows;
    run.ExpectTerminalRestored();
  }
}

TEST(DiskSetupTerminal, WithoutATerminalItSaysSo) {
  ScratchDir dir;
  WriteFile(dir / "datadisk", "B\r\n");
  const RunResult r = testing_support::RunCommand({testing_support::ProgramPath("disksetup")},
                                                  dir.path(), {{"TRIVIA_KEYS", ""}});
  // Exit code 1 sets this apart from the file errors, and the file is left as it was.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.stderr_text.find("terminal"), std::string::npos) << r.stderr_text;
  EXPECT_EQ(ReadFile(dir / "datadisk"), "B\r\n");
}

}  // namespace
