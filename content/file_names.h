// How the data disk files are named on a drive, and how the program disk is told from a data disk.
#pragma once

#include <string>
#include <string_view>

namespace content {

inline constexpr std::string_view kDataDiskFile = "datadisk";
inline constexpr std::string_view kCategoryListFile = "CATEGORY.TRV";
inline constexpr std::string_view kDiskNameFile = "DISKNAME.TRV";

// A file on a drive: the drive text, a colon and the name; an empty drive text names the
// current directory and gives the bare name.
std::string OnDrive(std::string_view drive, std::string_view name);

// The category file of a slot: drive text, ":Cat", the slot digit, ".trv".
std::string CategoryFileName(std::string_view drive, char slot_digit);

// True when the drive text names the program disk: the disk's marker file
// (platform::kProgramDiskMarker) opens as the programs open their files, for reading and writing.
// The program disk is never written to.
bool IsProgramDisk(std::string_view drive);

}  // namespace content
