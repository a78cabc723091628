/*
 * Puts drive and file names together as plain text; only the program disk test touches a disk, by
 * opening the marker file.
 */
#include "content/file_names.h"

#include "platform/files.h"

namespace content {

std::string OnDrive(std::string_view drive, std::string_view name) {
  if (drive.empty()) return std::string(name);
  std::string full(drive);
  full += ':';
  full += name;
  return full;
}

std::string CategoryFileName(std::string_view drive, char slot_digit) {
  std::string name = "Cat";
  name += slot_digit;
  name += ".trv";
  return OnDrive(drive, name);
}

bool IsProgramDisk(std::string_view drive) {
  platform::DosFile marker;
  // A marker that exists but cannot be opened for writing gives false too.
  if (marker.OpenReadWrite(OnDrive(drive, platform::kProgramDiskMarker)) != platform::dos::kOk) {
    return false;
  }
  (void)marker.Close();
  return true;
}

}  // namespace content
