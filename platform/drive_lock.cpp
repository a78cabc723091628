#include "platform/drive_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A save holds the lock for milliseconds; a holder that keeps it far longer is stuck (stopped in
// a debugger, say), and the user hears of it rather than waiting for ever.
constexpr int kLockWaitMs = 5000;
constexpr int kLockPollMs = 5;

// A real wait, not the program's virtual clock: the other holder is a real process.
void SleepMs(int ms) {
  timespec t{0, static_cast<long>(ms) * 1000000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

}  // namespace

DriveLock::~DriveLock() { Release(); }

void DriveLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the descriptor drops the flock
  fd_ = -1;
}

int DriveLock::Acquire(std::string_view drive, bool make_folder) {
  Release();
  fs::path folder;
  if (int rc = DriveTextFolder(drive, folder); rc != dos::kOk) return rc;
  std::error_code ec;
  // Only our own drive folders are made: a folder the user named for a drive is their disk,
  // and one that is missing is a disk not inserted.
  if (make_folder && drive.size() == 1 && IsOwnDriveFolder(drive[0]) &&
      !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return dos::kPathNotFound;
  }
  // O_DIRECTORY: a folder that is gone, a dangling link or a plain file in its place is no disk.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES ? dos::kAccessDenied : dos::kPathNotFound;
  for (int waited = 0;; waited += kLockPollMs) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kLockWaitMs) {
      ::close(fd);
      return dos::kLockViolation;
    }
    SleepMs(kLockPollMs);
  }
  fd_ = fd;
  return dos::kOk;
}

}  // namespace platform
