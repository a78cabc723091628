#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#ifdef __EMSCRIPTEN__
#include "platform/browser_printer.h"
#endif

namespace platform {
namespace fs = std::filesystem;
namespace {

enum class Mode { Closed, File, Pipe, JobFiles };

struct Printer {
  Mode mode = Mode::Closed;
  std::FILE* out = nullptr;
  std::string job_path;  // JobFiles: the file of the job in progress

  ~Printer() { Close(); }

  void Close() {
    if (out) {
      if (mode == Mode::Pipe) {
        ::pclose(out);
      } else {
        std::fclose(out);
      }
    }
    out = nullptr;
    mode = Mode::Closed;
    job_path.clear();
  }
};

Printer& ThePrinter() {
  static Printer printer;
  return printer;
}

int OpenErrorCode(int err) {
  switch (err) {
    case ENOENT:
      return dos::kPathNotFound;  // the folder of the named file is missing
    case ENOSPC:
    case EIO:
      return dos::kDiskWriteError;
    default:
      return dos::kAccessDenied;
  }
}

// Empty without a data home: printouts then have nowhere of the user's own to go.
fs::path PrintoutFolder() {
  const fs::path home = DataHome();
  return home.empty() ? fs::path() : home / "quimbaly-trivia" / "printouts";
}

// A new file for one job, named by the time it starts; never replaces an earlier printout.
int OpenJobFile(Printer& printer) {
  std::error_code ec;
  const fs::path folder = PrintoutFolder();
  if (folder.empty()) return dos::kPathNotFound;
  fs::create_directories(folder, ec);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  for (int n = 1; n < 1000; ++n) {
    std::string name = std::string("listing-") + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    const fs::path path = folder / (name + ".txt");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return OpenErrorCode(errno);
    }
    printer.out = ::fdopen(fd, "wb");
    if (!printer.out) {
      ::close(fd);
      return dos::kAccessDenied;
    }
    printer.job_path = path.string();
    return dos::kOk;
  }
  return dos::kAccessDenied;
}

}  // namespace

int OpenPrinter() {
  Printer& printer = ThePrinter();
  printer.Close();
  const char* setting = std::getenv("TRIVIA_PRINTER");
  if (!setting || !*setting) {
    printer.mode = Mode::JobFiles;
    return dos::kOk;
  }
  if (setting[0] == '|') {
    // A command that stops reading must give a write error, not end the program.
    ::signal(SIGPIPE, SIG_IGN);
    std::fflush(nullptr);
    printer.out = ::popen(setting + 1, "w");
    if (!printer.out) return dos::kAccessDenied;
    printer.mode = Mode::Pipe;
    return dos::kOk;
  }
  printer.out = std::fopen(setting, "wb");
  if (!printer.out) return OpenErrorCode(errno);
  printer.mode = Mode::File;
  return dos::kOk;
}

int PrinterWrite(std::string_view bytes) {
  Printer& printer = ThePrinter();
  if (printer.mode == Mode::Closed) return dos::kFileNotOpen;
  if (printer.mode == Mode::JobFiles && !printer.out) {
    if (int rc = OpenJobFile(printer); rc != dos::kOk) return rc;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), printer.out) != bytes.size() ||
      std::fflush(printer.out) != 0) {
    return dos::kDeviceWriteFault;
  }
  return dos::kOk;
}

std::string EndPrintJob() {
  Printer& printer = ThePrinter();
  if (printer.mode != Mode::JobFiles || !printer.out) return {};
  std::fclose(printer.out);
  printer.out = nullptr;
  std::string path;
  path.swap(printer.job_path);
#ifdef __EMSCRIPTEN__
  OfferPrintout(path);
#endif
  return path;
}

void ClosePrinter() { ThePrinter().Close(); }

}  // namespace platform
