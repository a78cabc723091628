// The advisory lock of a drive's folder, held while a program changes the disk.
//
// Every program and tool that writes a data disk takes it for the whole of a save, so two of
// them never interleave their reads and writes of one disk. It is an flock on the folder: the
// kernel drops it when the holder ends in any way, so a crashed program never leaves a disk
// locked.
#pragma once

#include <string_view>

namespace platform {

class DriveLock {
 public:
  DriveLock() = default;
  DriveLock(const DriveLock&) = delete;
  DriveLock& operator=(const DriveLock&) = delete;
  ~DriveLock();

  // Locks the folder of the drive text ("" the working directory, else one drive letter) and
  // returns the DOS result code. A folder that does not exist is a missing disk (path not found),
  // except one of our own drive folders when make_folder is set, as naming a blank disk does.
  // Another holder is waited for a few seconds; a lock still held after that gives
  // dos::kLockViolation.
  [[nodiscard]] int Acquire(std::string_view drive, bool make_folder = false);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
