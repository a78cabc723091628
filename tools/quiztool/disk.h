// The disk quiztool works on, and what its files hold as the programs would read them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/records.h"

namespace quiztool {

struct Disk {
  std::string drive;        // the drive text the data disk files are opened with
  std::string shown_drive;  // the drive text messages name them with ("" for a folder)
  std::string label;        // how messages name the disk
};

// A drive letter A..Z (either case, a colon after it allowed) names the folder the programs map
// that drive to. Anything else is a folder, which then becomes drive kFolderDrive of this run,
// so that the files are found in it as the programs find them (names in any letter case);
// messages name its files bare, as those of a working directory. False with error when the
// folder cannot be used.
inline constexpr char kFolderDrive = 'Z';
bool OpenDisk(std::string_view spec, Disk& disk, std::string& error);

// A DOS result code in words, for messages.
std::string DosErrorText(int code);

// One slot of the category list and its category file, read without ending the program on any
// error and without cutting texts to their fields.
struct SlotScan {
  std::string name;                  // as the programs read it: at most 12 characters
  std::size_t name_length;           // the whole line's length
  bool used = false;                 // the name is not empty: the game offers the slot
  std::string file;                  // the category file's name as messages show it
  std::string dos_name;              // the name it is opened by
  int file_error = 0;                // the DOS code of reading it; 0 when read
  std::string count_line;            // the whole first line
  content::CategoryRecord category;  // as the programs read it, texts cut to their fields
  content::CategoryRecord whole;     // the same with every text as long as it stands in the file
  int lines_after_count = 0;
};

struct DiskScan {
  int list_error = 0;  // the DOS code of reading CATEGORY.TRV
  bool program_disk = false;
  int name_error = 0;  // the DOS code of reading DISKNAME.TRV
  std::string disk_name;
  std::array<SlotScan, content::kCategorySlots> slots;
};

DiskScan ScanDisk(const Disk& disk);

// The problems of the disk as lines of text: those of the category list and the disk name,
// then for each used slot those of its file, by question and field, each indented under a
// heading line (a slot without problems gets one line saying so). `problems` counts them.
std::vector<std::string> CheckReport(const DiskScan& scan, int& problems);

// The disk name and the six slots with their question counts.
std::vector<std::string> ListReport(const DiskScan& scan);

}  // namespace quiztool
