#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/settings.h"
#ifdef __EMSCRIPTEN__
#include "platform/browser/printer.h"
#endif

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace platform {
namespace fs = std::filesystem;
namespace {

using file_test::InjectedError;
using file_test::Op;

enum class Mode { File, Command, JobFiles };

struct Printer {
  Mode mode = Mode::JobFiles;
  PrinterCharset charset = PrinterCharset::kUtf8;
  std::string setting;         // the file, or the command without its "|"
  std::string job;             // the print job in progress
  pid_t command = -1;          // Command: the running command, -1 until the first job
  int command_input = -1;      // Command: our end of the pipe to its standard input
  std::vector<pid_t> orphans;  // commands let go, reaped when they have ended

  ~Printer() { Close(); }

  void Reap() {
    std::erase_if(orphans, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  }

  // Closes the command's input and lets it finish printing on its own.
  void LetCommandGo() {
    if (command_input >= 0) ::close(command_input);
    command_input = -1;
    if (command > 0) orphans.push_back(command);
    command = -1;
    Reap();
  }

  void Close() {
    LetCommandGo();
    job.clear();
  }
};

Printer& ThePrinter() {
  static Printer printer;
  return printer;
}

int OpenErrorCode(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return dos::kPathNotFound;  // the folder of the named file is missing
    case ENOSPC:
    case EIO:
    case EDQUOT: return dos::kDiskWriteError;
    default: return dos::kAccessDenied;
  }
}

// Writes all the bytes; false with errno set when the file took fewer. An injected fault lets
// half the bytes through first, as a disk that fills up during the write does.
bool WriteAll(int fd, std::string_view bytes, const fs::path& path, std::size_t& written) {
  written = 0;
  const int injected = InjectedError(Op::kWrite, path);
  const std::size_t limit = injected ? bytes.size() / 2 : bytes.size();
  while (written < limit) {
    const ssize_t n = ::write(fd, bytes.data() + written, limit - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  if (injected) {
    errno = injected;
    return false;
  }
  return true;
}

// ---- TRIVIA_PRINTER=path: each job appended ------------------------------------------------

// Opens the printer file for appending, creating it when missing. Only a regular file will do:
// a FIFO would block the open until a reader comes and a device takes anything or nothing, so
// both are refused before the open and after it; the open itself does not wait (O_NONBLOCK), in
// case the path changes kind between the two looks.
int OpenPrinterFile(const fs::path& path, int& fd) {
  fd = -1;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return dos::kAccessDenied;
  if (int err = InjectedError(Op::kOpen, path); err != 0) return OpenErrorCode(err);
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  fd = ::open(path.c_str(), kFlags, 0644);
  if (fd < 0) return OpenErrorCode(errno);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return dos::kAccessDenied;
  }
  return dos::kOk;
}

// One write of the whole job at the end of the file, so that two programs printing to the same
// file never mix their listings. A write that fails part way is cut off again: the file ends
// with the last whole listing, as before.
int AppendToFile(const fs::path& path, std::string_view job) {
  int fd = -1;
  if (int rc = OpenPrinterFile(path, fd); rc != dos::kOk) return rc;
  std::size_t written = 0;
  int rc = dos::kOk;
  if (!WriteAll(fd, job, path, written)) {
    rc = dos::kDeviceWriteFault;
    if (written > 0) {
      // With O_APPEND the offset is where this job's bytes end. Cut only when nothing was
      // appended after them since, so another program's listing is never touched.
      const off_t end = ::lseek(fd, 0, SEEK_CUR);
      struct stat st {};
      if (end >= static_cast<off_t>(written) && ::fstat(fd, &st) == 0 && st.st_size == end) {
        if (::ftruncate(fd, end - static_cast<off_t>(written)) != 0) {
          std::fprintf(stderr, "The printer file %s ends with a part of a listing.\n",
                       path.c_str());
        }
      }
    }
  }
  ::close(fd);
  return rc;
}

// ---- Default: each job a new file in the printout folder -----------------------------------

// Empty without a data home: printouts then have nowhere of the user's own to go.
fs::path PrintoutFolder() {
  const fs::path home = DataHome();
  return home.empty() ? fs::path() : home / "quimbaly-trivia" / "printouts";
}

void RemoveUnfinished(const fs::path& path) {
  InjectedError(Op::kRemove, path);
  ::unlink(path.c_str());
}

// Puts the finished file in place under a name of its own, named by the time the job ended;
// never replaces an earlier printout. A hard link claims the name atomically; where the file
// system has none, a rename to a name that is still free does.
int PlaceJobFile(const fs::path& temp, const fs::path& folder, fs::path& placed) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  for (int n = 1; n < 1000; ++n) {
    std::string name = std::string("listing-") + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    placed = folder / (name + ".txt");
    if (int err = InjectedError(Op::kRename, temp); err != 0) return dos::kDeviceWriteFault;
    if (::link(temp.c_str(), placed.c_str()) == 0) {
      ::unlink(temp.c_str());
      return dos::kOk;
    }
    if (errno == EEXIST) continue;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(placed, ec))) continue;
    if (::rename(temp.c_str(), placed.c_str()) == 0) return dos::kOk;
    return dos::kDeviceWriteFault;
  }
  return dos::kDeviceWriteFault;
}

// The job goes to a hidden file first and takes its name only when it is whole and on the disk,
// so a full disk leaves no half printout.
int WriteJobFile(std::string_view job, std::string& printout) {
  const fs::path folder = PrintoutFolder();
  if (folder.empty()) return dos::kPathNotFound;
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string temp = (folder / ".listing.XXXXXX").string();
  if (int err = InjectedError(Op::kCreate, temp); err != 0) return OpenErrorCode(err);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return OpenErrorCode(errno);
  ::fchmod(fd, 0644);
  std::size_t written = 0;
  bool ok = WriteAll(fd, job, temp, written);
  ok = ok && InjectedError(Op::kFlush, temp) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  fs::path placed;
  if (!ok || PlaceJobFile(temp, folder, placed) != dos::kOk) {
    RemoveUnfinished(temp);
    return dos::kDeviceWriteFault;
  }
  printout = placed.string();
  return dos::kOk;
}

// ---- TRIVIA_PRINTER='|command': a pipe to a command ----------------------------------------

#ifndef __EMSCRIPTEN__
// How long a printer command may take nothing of a listing before the job fails. A spooler
// such as lp reads its input at once; one that takes nothing for this long is not printing.
constexpr auto kCommandStall = std::chrono::seconds(5);
constexpr int kPollSliceMs = 50;

// Where the command's output may go: ours, unless it is a pipe or socket, whose reader would
// wait for its end, and so for a command the program never waits for (the launcher reads the
// editor's messages to the end, for one).
bool ReaderWaitsForEnd(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

int StartCommand(Printer& printer) {
  // A command that stops reading must give a write error, not end the program; the command
  // itself gets the default back.
  ::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return dos::kAccessDenied;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attr);
  ::posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  for (int out : {STDOUT_FILENO, STDERR_FILENO}) {
    if (ReaderWaitsForEnd(out)) {
      ::posix_spawn_file_actions_addopen(&actions, out, "/dev/null", O_WRONLY, 0);
    }
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Nor may it hold any other file of ours, such as a pipe that one who started us reads.
  ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  ::posix_spawnattr_setsigdefault(&attr, &defaults);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char sh[] = "sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, printer.setting.data(), nullptr};
  pid_t pid = -1;
  const int err = ::posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (err != 0) {
    ::close(fds[1]);
    return dos::kAccessDenied;
  }
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  printer.command = pid;
  printer.command_input = fds[1];
  return dos::kOk;
}

// Hands the job to the command and waits until it has read it all: a command that has ended
// (a missing lp, say) or that takes nothing for a while fails the job, instead of the listing
// vanishing into a pipe nobody reads. The pipe does not block, so a command that stops reading
// can never hold the program.
int SendToCommand(Printer& printer, std::string_view job) {
  using Clock = std::chrono::steady_clock;
  const int fd = printer.command_input;
  Clock::time_point deadline = Clock::now() + kCommandStall;
  std::size_t sent = 0;
  int pending_before = -1;
  for (;;) {
    if (sent < job.size()) {
      const ssize_t n = ::write(fd, job.data() + sent, job.size() - sent);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        deadline = Clock::now() + kCommandStall;
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        return dos::kDeviceWriteFault;  // the command has ended
      }
    } else {
      int pending = 0;
      if (::ioctl(fd, FIONREAD, &pending) != 0 || pending == 0) return dos::kOk;
      if (pending_before >= 0 && pending < pending_before) deadline = Clock::now() + kCommandStall;
      pending_before = pending;
    }
    using std::chrono::milliseconds;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return dos::kDeviceWriteFault;
    // Room in the pipe while bytes are left to write; otherwise only the command's end, which
    // a pipe reports whatever is asked.
    pollfd p{fd, static_cast<short>(sent < job.size() ? POLLOUT : 0), 0};
    const int slice = static_cast<int>(std::min<long long>(left.count(), kPollSliceMs));
    if (::poll(&p, 1, slice) > 0 && (p.revents & (POLLERR | POLLHUP))) {
      return dos::kDeviceWriteFault;
    }
  }
}

int PrintToCommand(Printer& printer, std::string_view job) {
  printer.Reap();
  if (printer.command < 0) {
    if (int rc = StartCommand(printer); rc != dos::kOk) return rc;
  }
  const int rc = SendToCommand(printer, job);
  // A command that failed is let go; the next listing starts it again.
  if (rc != dos::kOk) printer.LetCommandGo();
  return rc;
}
#else
// A page has no commands to run.
int PrintToCommand(Printer&, std::string_view) { return dos::kAccessDenied; }
#endif

}  // namespace

PrinterCharset PrinterCharsetSetting() {
  const std::optional<std::string> value = SettingValue("printer-charset");
  if (!value) return PrinterCharset::kUtf8;
  std::string lower = *value;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "cp437") return PrinterCharset::kCp437;
  if (lower != "utf-8" && lower != "utf8") {
    static bool named = false;
    if (!named) {
      std::fprintf(stderr,
                   "printer-charset \"%s\" is neither utf-8 nor cp437: printing in UTF-8.\n",
                   value->c_str());
    }
    named = true;
  }
  return PrinterCharset::kUtf8;
}

std::string PrinterText(std::string_view pc, PrinterCharset charset) {
  return charset == PrinterCharset::kCp437 ? std::string(pc) : cp437::ToUtf8(pc);
}

void OpenPrinter() {
  Printer& printer = ThePrinter();
  printer.Close();
  printer.charset = PrinterCharsetSetting();
  const std::string setting = SettingValue("printer").value_or("");
  if (setting.empty()) {
    printer.mode = Mode::JobFiles;
    printer.setting.clear();
  } else if (setting[0] == '|') {
    printer.mode = Mode::Command;
    printer.setting = setting.substr(1);
  } else {
    printer.mode = Mode::File;
    printer.setting = setting;
  }
}

void PrinterWrite(std::string_view bytes) { ThePrinter().job.append(bytes); }

int EndPrintJob(std::string& printout) {
  Printer& printer = ThePrinter();
  printout.clear();
  if (printer.job.empty()) return dos::kOk;
  const std::string job = PrinterText(printer.job, printer.charset);
  printer.job.clear();
  switch (printer.mode) {
    case Mode::File: return AppendToFile(printer.setting, job);
    case Mode::Command: return PrintToCommand(printer, job);
    case Mode::JobFiles: break;
  }
  const int rc = WriteJobFile(job, printout);
#ifdef __EMSCRIPTEN__
  if (rc == dos::kOk) OfferPrintout(printout);
#endif
  return rc;
}

void ClosePrinter() { ThePrinter().Close(); }

}  // namespace platform
