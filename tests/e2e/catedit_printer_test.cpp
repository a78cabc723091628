// Scripted runs of catedit with printers that fail in every way a user's may: a FIFO, a device,
// a missing folder, a full printer file or printout folder, a command that fails, is missing or
// never reads. Printing from the main menu or from the question editor's disk menu then shows
// "Printer error N." and goes on where it was, with the questions being edited kept; the printer
// holds no part of the listing. And a command that works gets every listing of the run and is
// never waited for. Every printer gets the listing in UTF-8, or in the PC set's bytes when the
// printer-charset setting asks for them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_disk.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Screen = std::vector<std::uint8_t>;
using Env = std::map<std::string, std::string>;

// A category file of n questions "Question <i>" whose answers are "Right", "W1", "W2", "W3".
std::string CategoryFile(int n) {
  std::string text = (n < 10 ? " " : "") + std::to_string(n) + "\r\n";
  for (int i = 1; i <= n; ++i) {
    text += "Question " + std::to_string(i) + "\r\nRight\r\nW1\r\nW2\r\nW3\r\n";
  }
  return text;
}

// The same after "X" was typed over the first letter of question 1: the edited text is saved
// filled to its three lines, the rest as it was read.
std::string EditedCategoryFile(int n) {
  std::string first = "Xuestion 1";
  first.resize(90, ' ');
  const std::string file = CategoryFile(n);
  return file.substr(0, 4) + first + file.substr(4 + std::string("Question 1").size());
}

int Beeps(const std::string& sound_log) {
  int n = 0;
  for (std::size_t at = 0; (at = sound_log.find(" 200\n", at)) != std::string::npos; ++at) ++n;
  return n;
}

bool MainMenu(const Screen& s) { return TextAt(s, 103, 180, "Press number to choose.", 3); }
bool DiskMenu(const Screen& s) { return TextAt(s, 103, 58, "1  Save category to disk", 3); }
std::function<bool(const Screen&)> PrinterErrorBox(int code) {
  return [code](const Screen& s) {
    return TextAt(s, 80, 100, "Printer error " + std::to_string(code) + ".", 3) &&
           TextAt(s, 80, 110, "Listing not printed.", 3) &&
           TextAt(s, 100, 140, "Press ENTER to continue.", 3);
  };
}

// What a printer path holds, to compare before and after: a file's bytes, a folder's files
// with theirs (hidden ones too), or the kind of anything else.
std::string Snapshot(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (fs::is_regular_file(status)) return ReadFile(path);
  if (fs::is_directory(status)) {
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(path)) {
      entries.push_back(e.path().filename().string() + ": " + ReadFile(e.path()));
    }
    std::sort(entries.begin(), entries.end());
    std::string all;
    for (const std::string& e : entries) all += e + "\n";
    return "folder\n" + all;
  }
  if (fs::is_fifo(status)) return "fifo";
  return fs::exists(status) ? "other" : "missing";
}

class CateditPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramDisk(dir_.path());
    WriteFile(dir_ / "datadisk", "A\r\n");
    fs::create_directories(data_);
    WriteFile(data_ / "DISKNAME.TRV", "Quiz\r\n");
    WriteFile(data_ / "CATEGORY.TRV", "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
    WriteFile(data_ / "Cat1.trv", CategoryFile(7));
  }
  RunResult Run(const std::string& keys, Env env) {
    env.emplace("TRIVIA_SOUND_LOG", (dir_ / "sound.log").string());
    return RunTakingScreens("catedit", dir_.path(), keys, env, screens_);
  }
  int Find(const std::function<bool(const Screen&)>& test, int from = 0) const {
    return FindScreen(screens_, test, from);
  }

  // A printer that fails: the setting and faults, how it is made, what it holds and its error.
  struct BadPrinter {
    std::string name;
    Env env;
    int code;
    fs::path holds;  // what the failure must leave as it was
    std::function<void()> make = [] {};
  };
  std::vector<BadPrinter> BadPrinters() {
    const fs::path home = dir_ / "home";
    const fs::path printouts = home / "quimbaly-trivia" / "printouts";
    const fs::path paper = dir_ / "lpt.txt";
    const auto printout_folder = [=] {
      fs::create_directories(printouts);
      WriteFile(printouts / "listing-earlier.txt", "Printed before\r\n");
    };
    const auto paper_file = [=] { WriteFile(paper, "Printed before\r\n"); };
    const auto printout_fault = [=](const char* plan) {
      return Env{{"XDG_DATA_HOME", home.string()}, {"TRIVIA_FAULT", plan}};
    };
    const fs::path fifo = dir_ / "lpt.fifo";
    return {
        {"a FIFO",
         {{"TRIVIA_PRINTER", fifo.string()}},
         5,
         fifo,
         [=] { ::mkfifo(fifo.c_str(), 0600); }},
        {"a device", {{"TRIVIA_PRINTER", "/dev/full"}}, 5, {}},
        {"a folder", {{"TRIVIA_PRINTER", data_.string()}}, 5, {}},
        {"a missing folder", {{"TRIVIA_PRINTER", (dir_ / "no" / "lpt").string()}}, 3, dir_ / "no"},
        {"a printer file on a full disk",
         {{"TRIVIA_PRINTER", paper.string()}, {"TRIVIA_FAULT", "write:1"}},
         160,
         paper,
         paper_file},
        {"a full printout folder", printout_fault("write:1"), 160, printouts, printout_folder},
        {"a printout that cannot be flushed", printout_fault("flush:1:EIO"), 160, printouts,
         printout_folder},
        {"a printout that cannot take its name", printout_fault("rename:1"), 160, printouts,
         printout_folder},
        {"a printout folder without room for a file", printout_fault("create:1"), 101, printouts,
         printout_folder},
        {"a command that fails", {{"TRIVIA_PRINTER", "|false"}}, 160, {}},
        {"a missing command", {{"TRIVIA_PRINTER", "|no-such-printer-command"}}, 160, {}},
        {"a command that never reads",
         {{"TRIVIA_PRINTER", "|" + Remembered() + "exec sleep 100"}},
         160,
         {}},
    };
  }
  // Runs the keys with each bad printer: the box, then the menu it was called from; the printer
  // as it was, and no key of the script left over.
  void EachBadPrinter(
      const std::string& keys, bool (*menu)(const Screen&),
      const std::function<void()>& check = [] {}) {
    for (BadPrinter& p : BadPrinters()) {
      SCOPED_TRACE(p.name);
      p.make();
      const std::string before = Snapshot(p.holds);
      const auto start = std::chrono::steady_clock::now();
      const RunResult r = Run(keys, p.env);
      const auto took = std::chrono::steady_clock::now() - start;
      EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
      EXPECT_EQ(r.stderr_text.find("Runtime error"), std::string::npos) << r.stderr_text;
      // A command that takes nothing is given a few seconds, never the 100 it would sleep.
      EXPECT_LT(took, std::chrono::seconds(60));
      const int box = Find(PrinterErrorBox(p.code));
      ASSERT_GE(box, 0);
      EXPECT_GE(Find(menu, box + 1), 0);
      EXPECT_EQ(Beeps(ReadFile(dir_ / "sound.log")), 3);
      if (!p.holds.empty()) {
        EXPECT_EQ(Snapshot(p.holds), before);
      }
      check();
    }
  }

  // The start of a printer command that outlives the run: it notes its process, which the
  // test ends when it is done.
  std::string Remembered() const { return "echo $$ >> '" + (dir_ / "commands").string() + "'; "; }
  void TearDown() override {
    std::istringstream pids(ReadFile(dir_ / "commands"));
    for (pid_t pid; pids >> pid;) ::kill(pid, SIGTERM);
  }

  ScratchDir dir_;
  fs::path data_ = dir_ / "drive-a";
  std::vector<Screen> screens_;
};

TEST_F(CateditPrinter, AFailingPrinterFromTheMainMenuShowsTheErrorAndTheMenuComesBack) {
  // "3" print, slot 1, any key to begin; Enter on the box, "8" quit.
  EachBadPrinter(
      "<Enter>31 "
      "<Enter>8",
      MainMenu);
}

TEST_F(CateditPrinter, AFailingPrinterFromTheDiskMenuKeepsTheQuestions) {
  // "2" change slot 1, "X" over question 1, F3 and "2" print, any key; Enter on the box, back
  // in the disk menu "1" saves the edited questions, "8" quit.
  EachBadPrinter(
      "<Enter>21X<F3>2 "
      "<Enter>18",
      DiskMenu, [&] {
        EXPECT_EQ(ReadFile(data_ / "Cat1.trv"), EditedCategoryFile(7));
        WriteFile(data_ / "Cat1.trv", CategoryFile(7));
      });
}

// What a printer command writes to the FIFO, read from before the run to the command's end: the
// editor does not wait for its command, so the test does.
class CommandOutput {
 public:
  explicit CommandOutput(const fs::path& fifo) {
    ::mkfifo(fifo.c_str(), 0600);
    fd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~CommandOutput() {
    if (fd_ >= 0) ::close(fd_);
  }
  CommandOutput(const CommandOutput&) = delete;
  CommandOutput& operator=(const CommandOutput&) = delete;
  // Everything written until the last writer has gone; at once when none ever came.
  std::string ReadToEnd() {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd_, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
  }

 private:
  int fd_ = -1;
};

TEST_F(CateditPrinter, ACommandGetsEveryListingOfTheRunAndIsNotWaitedFor) {
  WriteFile(data_ / "CATEGORY.TRV", "Birds\r\n\r\nTrees\r\n\r\n\r\n\r\n");
  WriteFile(data_ / "Cat3.trv", CategoryFile(12));
  const fs::path starts = dir_ / "starts.txt";
  CommandOutput output(dir_ / "out.fifo");
  // One command for the run: it says when it starts, passes on what it reads, and after the
  // editor has ended it stays on for a long while.
  const std::string command = "|" + Remembered() + "echo started >> '" + starts.string() +
                              "'; cat > '" + (dir_ / "out.fifo").string() + "'; exec sleep 100";
  const auto start = std::chrono::steady_clock::now();
  const RunResult r =
      Run("<Enter>31 "
          "33 "
          "8",
          {{"TRIVIA_PRINTER", command}});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string printed = output.ReadToEnd();
  EXPECT_EQ(ReadFile(starts), "started\n");
  EXPECT_EQ(printed.substr(0, 36), "DISK NAME: Quiz\r\n\r\nCATEGORY: Birds\r\n");
  const std::size_t second = printed.find("CATEGORY: Trees\r\n");
  ASSERT_NE(second, std::string::npos) << printed;
  EXPECT_NE(printed.find("QUESTION  7  Question 7\r\n"), std::string::npos);
  EXPECT_TRUE(
      printed.ends_with("QUESTION 12  Question 12\r\n\r\n    CORRECT  Right\r\n"
                        "    WRONG 1  W1\r\n    WRONG 2  W2\r\n    WRONG 3  W3\r\n\r\n\r\n"
                        "\x0C\r\n"))
      << printed;
  EXPECT_EQ(Find(PrinterErrorBox(160)), -1);
}

TEST_F(CateditPrinter, ACommandThatFailedIsStartedAgainAtTheNextListing) {
  // The first start fails without reading; the next listing finds the printer working.
  const fs::path tries = dir_ / "tries.txt";
  CommandOutput output(dir_ / "out.fifo");
  const std::string command = "|echo try >> '" + tries.string() + "'; [ $(wc -l < '" +
                              tries.string() + "') -ge 2 ] && exec cat > '" +
                              (dir_ / "out.fifo").string() + "'";
  const RunResult r =
      Run("<Enter>31 "
          "<Enter>31 "
          "8",
          {{"TRIVIA_PRINTER", command}});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const int box = Find(PrinterErrorBox(160));
  EXPECT_GE(box, 0);
  EXPECT_EQ(Find(PrinterErrorBox(160), box + 1), -1);
  EXPECT_EQ(output.ReadToEnd().substr(0, 36), "DISK NAME: Quiz\r\n\r\nCATEGORY: Birds\r\n");
  EXPECT_EQ(ReadFile(tries), "try\ntry\n");
}

// A listing in the PC set's codes and in UTF-8: the same layout, CR LF line ends and form feeds.
struct Names {
  std::string disk, category, question, answer;
};
std::string AccentedListing(const Names& n) {
  std::string listing = "DISK NAME: " + n.disk + "\r\n\r\nCATEGORY: " + n.category + "\r\n\r\n\r\n";
  for (int i = 1; i <= 7; ++i) {
    listing += "QUESTION  " + std::to_string(i) + "  " +
               (i == 1 ? n.question : "Question " + std::to_string(i)) + "\r\n\r\n    CORRECT  " +
               (i == 1 ? n.answer : "Right") +
               "\r\n    WRONG 1  W1\r\n    WRONG 2  W2\r\n    WRONG 3  W3\r\n\r\n\r\n";
    if (i == 6) listing += "\x0C\r\n";
  }
  return listing + "\x0C\r\n";
}

TEST_F(CateditPrinter, ListingsAreInUtf8UnlessThePrinterAsksForThePcSet) {
  const Names pc{"\x90l\x8Ave",
                 "Fran\x87"
                 "ais",
                 "Qui a \x82"
                 "crit \xAE"
                 "Candide\xAF?",
                 "Moli\x8Are \xE1\xFF\xC9\x01"};
  const Names utf8{"\u00c9l\u00e8ve", "Fran\u00e7ais", "Qui a \u00e9crit \u00abCandide\u00bb?",
                   "Moli\u00e8re \u00df\u00a0\u2554\u263a"};
  WriteFile(data_ / "DISKNAME.TRV", pc.disk + "\r\n");
  WriteFile(data_ / "CATEGORY.TRV", pc.category + "\r\n\r\n\r\n\r\n\r\n\r\n");
  const std::string file = CategoryFile(7);
  const std::size_t first = file.find("Question 1\r\nRight");
  WriteFile(data_ / "Cat1.trv", file.substr(0, first) + pc.question + "\r\n" + pc.answer +
                                    file.substr(first + std::string("Question 1\r\nRight").size()));

  const fs::path paper = dir_ / "lpt.txt";
  // Not the run's own settings folder (the program disk's "config"), which every case reads.
  const fs::path config = dir_ / "cp437-config";
  fs::create_directories(config / "quimbaly-trivia");
  WriteFile(config / "quimbaly-trivia" / "settings.ini", "printer-charset = cp437\n");
  const struct {
    const char* name;
    Env env;
    const Names& expected;
  } cases[] = {
      {"a printer file gets UTF-8", {}, utf8},
      {"UTF-8 by name", {{"TRIVIA_PRINTER_CHARSET", "UTF-8"}}, utf8},
      {"the PC set's bytes", {{"TRIVIA_PRINTER_CHARSET", "cp437"}}, pc},
      {"the PC set named in capitals", {{"TRIVIA_PRINTER_CHARSET", "CP437"}}, pc},
      {"the PC set from the settings file", {{"XDG_CONFIG_HOME", config.string()}}, pc},
      {"the environment over the settings file",
       {{"XDG_CONFIG_HOME", config.string()}, {"TRIVIA_PRINTER_CHARSET", "utf-8"}},
       utf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(paper);
    Env env = c.env;
    env.emplace("TRIVIA_PRINTER", paper.string());
    const RunResult r = Run("<Enter>31 8", env);
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_EQ(ReadFile(paper), AccentedListing(c.expected));
  }

  // A command and the printout folder get the same.
  for (const char* charset : {"", "cp437"}) {
    SCOPED_TRACE(charset);
    const std::string expected = AccentedListing(*charset ? pc : utf8);
    CommandOutput output(dir_ / "out.fifo");
    const RunResult piped =
        Run("<Enter>31 8", {{"TRIVIA_PRINTER", "|cat > '" + (dir_ / "out.fifo").string() + "'"},
                            {"TRIVIA_PRINTER_CHARSET", charset}});
    ASSERT_EQ(piped.exit_code, 0) << piped.stderr_text;
    EXPECT_EQ(output.ReadToEnd(), expected);
    fs::remove(dir_ / "out.fifo");

    const fs::path home = dir_ / "home";
    fs::remove_all(home);
    const RunResult filed =
        Run("<Enter>31 8", {{"XDG_DATA_HOME", home.string()}, {"TRIVIA_PRINTER_CHARSET", charset}});
    ASSERT_EQ(filed.exit_code, 0) << filed.stderr_text;
    for (const auto& e : fs::directory_iterator(home / "quimbaly-trivia" / "printouts")) {
      EXPECT_EQ(ReadFile(e.path()), expected);
    }
  }
}

// A value that is neither is named, and the listing goes out in UTF-8.
TEST_F(CateditPrinter, AnUnknownCharacterSetIsNamedAndUtf8Used) {
  WriteFile(data_ / "DISKNAME.TRV", "\x90t\x82\r\n");
  const fs::path paper = dir_ / "lpt.txt";
  const RunResult r = Run(
      "<Enter>31 8", {{"TRIVIA_PRINTER", paper.string()}, {"TRIVIA_PRINTER_CHARSET", "latin1"}});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_NE(r.stderr_text.find("printer-charset \"latin1\""), std::string::npos) << r.stderr_text;
  EXPECT_TRUE(ReadFile(paper).starts_with("DISK NAME: \u00c9t\u00e9\r\n")) << ReadFile(paper);
}

}  // namespace
