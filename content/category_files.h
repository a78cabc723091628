// Reading and writing the category list (CATEGORY.TRV), the disk name (DISKNAME.TRV) and the
// category files (Cat1.trv .. Cat6.trv) of a disk.
//
// A drive text of "" names the current directory (the program disk); otherwise files are
// named drive text, colon, file name. Only the opens noted below report failure to the caller;
// every other file error ends the program with the error number (platform::FatalFileError).
// The error beeps that go with a failed list open or create are the caller's to sound.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "content/records.h"
#include "content/text_file.h"

namespace content {

// The bytes of the files as the writers below write them.
std::string CategoryListBytes(const CategoryList& list);
std::string DiskNameBytes(std::string_view disk_name);
std::string CategoryFileBytes(const CategoryRecord& category);

// The parsers: the files' bytes read as the programs read them, without touching a disk or
// ending the program. The readers below that open the files read them the same way.

// The six slots of a category list.
CategoryList ParseCategoryList(std::string_view bytes);

// How many characters of a line the details below keep: far longer than any field, so that a
// text too long for its field shows its whole length.
inline constexpr std::size_t kWholeLineMax = 1 << 16;

// A category list as the programs read it, and how long each slot's line really is (every
// reader cuts a name to 12 characters).
struct CategoryListDetails {
  CategoryList list;
  std::array<std::size_t, kCategorySlots> line_lengths{};  // at most kWholeLineMax
};
CategoryListDetails ParseCategoryListDetails(std::string_view bytes);

// A category file as the programs read it, and what the file holds beyond that.
struct CategoryFileDetails {
  CategoryRecord category;    // as the editor loads it: questions 1..N cut to their fields
  CategoryRecord whole;       // the same count text, and questions 1..N as long as their lines
  std::string count_line;     // the whole first line
  int lines_after_count = 0;  // all lines after the count line, however many N is
};
CategoryFileDetails ParseCategoryFile(std::string_view bytes);

// The editor's read: opens the drive's CATEGORY.TRV without stopping on error and returns the
// DOS result code of that open (the list I/O status): 0 when read, 2 when there is no such file
// (a fresh disk), another code for any other failure. On failure neither list nor disk name is
// touched. Otherwise reads the six slots, then the same drive's DISKNAME.TRV into disk_name; a
// missing DISKNAME.TRV beside a list ends the program (error 2).
[[nodiscard]] int ReadCategoryList(std::string_view drive, CategoryList& list,
                                   std::string& disk_name);

// The game's read: the six slots only, no disk name. False when the list cannot be opened; the
// list is then unchanged.
[[nodiscard]] bool ReadGameCategoryList(std::string_view drive, CategoryList& list);

// Replaces the drive's CATEGORY.TRV with the six slot names. Returns the result code of the
// create (the list I/O status): on failure (write-protected disk, empty drive) nothing is
// written and the old file stays.
[[nodiscard]] int WriteCategoryList(std::string_view drive, const CategoryList& list);

// Names a fresh disk: writes DISKNAME.TRV with the name, then CATEGORY.TRV with six free
// slots, and empties the six slots in memory.
void PrepareFreshDisk(std::string_view drive, std::string_view disk_name, CategoryList& list);

// Reads a category file into questions 1..N, N the converted count (at most 50; what follows
// the 50th question is ignored). The count text is stored as read; records after N keep what
// they held (the game's load). Missing lines read as empty texts. A file that cannot be opened
// ends the program.
void ReadCategoryFile(std::string_view file_name, CategoryRecord& category);

// The editor's load: clears the category first, so records after N are empty.
void LoadCategory(std::string_view file_name, CategoryRecord& category);

// The most question groups QuestionGroupsHeld counts; a file with more is damaged past use.
inline constexpr int kMostGroupsCounted = 9999;

// How many question groups a category file's text really holds, whatever its count line says:
// the five-line groups after the count line, up to the last line that holds anything but blanks
// within its field (a question text's 90 characters, an answer's 28), so that trailing empty
// lines count for nothing. A file that goes on past kMostGroupsCounted groups counts as that
// many. A reader keeps the first N groups, N the converted count (QuestionCount): the groups
// after them are lost when the editor saves the category.
int QuestionGroupsHeld(TextReader& text);

// The same for a category file on a disk. A file that cannot be opened or read ends the program.
int QuestionGroupsInFile(std::string_view file_name);

// Replaces the file with the count text held in memory and questions 1..N, N its converted
// value, five lines each. The caller sets the count text first (QuestionCountText).
void SaveCategory(std::string_view file_name, const CategoryRecord& category);

// The same, for a caller that keeps the category in memory when the disk fails it (a full or
// write-protected data disk): returns the DOS result code, and on failure the old file stays.
[[nodiscard]] int TrySaveCategory(std::string_view file_name, const CategoryRecord& category);

}  // namespace content
