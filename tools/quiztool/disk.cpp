/*
 * Finds the disk a user names, reads its files once into a DiskScan and words the reports about
 * it. OpenDisk comes first, as it sets the drive through which ScanDisk reads; CheckReport and
 * ListReport then work from the scan alone. Read errors do not end a scan but are kept in it as
 * DOS codes, which DosErrorText puts into words. The codes build on each other: the name error and
 * the slots are filled only when the list was read, and a slot's category only when its file was.
 */
#include "tools/quiztool/disk.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "content/category_check.h"
#include "content/category_files.h"
#include "content/datadisk.h"
#include "content/file_names.h"
#include "platform/files.h"
#include "tools/quiztool/category_sheet.h"
#include "tools/quiztool/charset.h"

namespace quiztool {
namespace {

namespace fs = std::filesystem;

// Plain ASCII ranges do not depend on the locale and take any char, where std::isalpha must not be
// given a negative one.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A text of the disk in quotes, as a terminal shows it.
std::string Quoted(std::string_view pc) { return "\"" + Utf8ForDisplay(pc) + "\""; }

// Columns count from 1 and the fields from 0, so the field with the value 0 is column 1.
std::string FieldName(content::QuestionField f) { return ColumnName(static_cast<int>(f) + 1); }

// One fault as one line of the report, without the slot, which stands in the heading above it. The
// slot is passed only for the text of its count line.
std::string FaultText(const content::CategoryFault& f, const SlotScan& slot) {
  using content::FaultKind;
  const std::string where =
      "question " + std::to_string(f.question) + ", " + FieldName(f.field) + ": ";
  // There is no default case, so compilers that check switches over enums can point out a kind
  // added without a wording.
  switch (f.kind) {
    case FaultKind::kTooFew:
      return f.count == 0
                 ? "no questions; the game refuses this category"
                 : "only " + std::to_string(f.count) + " question(s); a category needs at least " +
                       std::to_string(content::kMinimumQuestions);
    case FaultKind::kGap:
      return "question " + std::to_string(f.question) + ": is empty, a gap among the questions";
    case FaultKind::kEmpty: return where + "is empty";
    case FaultKind::kBlank: return where + "holds only blanks";
    case FaultKind::kEqualAnswers:
      return where + "the same as the " + FieldName(f.other) + "; the four answers must differ";
    case FaultKind::kTooLong:
      return where + std::to_string(f.length) + " characters; " +
             (f.field == content::QuestionField::kQuestion ? "a question holds 90"
                                                           : "an answer holds 28") +
             ", the programs read only those";
    // With a count line of 12, ten questions and two lines left over, this reads: the count line
    // "12" says 12; the file holds 10 question(s) and 2 line(s) more.
    case FaultKind::kCountMismatch: {
      std::string text = "the count line " + Quoted(slot.category.count_text) + " says " +
                         std::to_string(f.count) + "; the file holds " + std::to_string(f.groups) +
                         " question(s)";
      if (f.extra_lines > 0) text += " and " + std::to_string(f.extra_lines) + " line(s) more";
      return text;
    }
    case FaultKind::kTooMany:
      return "the count line says " + std::to_string(f.count) + "; a category holds at most " +
             std::to_string(content::kCategoryCapacity) + ", the programs read only those";
  }
  return "";
}

}  // namespace

// Gives a phrase to stand after a file or disk name. Success has no wording of its own, so callers
// compare with kOk first.
std::string DosErrorText(int code) {
  switch (code) {
    case platform::dos::kFileNotFound: return "missing";
    case platform::dos::kPathNotFound: return "its folder does not exist (DOS error 3)";
    case platform::dos::kAccessDenied: return "access denied (DOS error 5)";
    case platform::dos::kLockViolation: return "in use by another program (DOS error 33)";
    default: return "DOS error " + std::to_string(code);
  }
}

bool OpenDisk(std::string_view spec, Disk& disk, std::string& error) {
  // "b", "B" and "b:" all mean drive B. A folder with a one-letter name must therefore be given as
  // a path, such as "./b". Whether the drive's folder exists is not tested here; a missing one
  // shows up as the list error of the scan.
  if ((spec.size() == 1 || (spec.size() == 2 && spec[1] == ':')) && IsLetter(spec[0])) {
    const char letter = static_cast<char>(spec[0] >= 'a' ? spec[0] - 'a' + 'A' : spec[0]);
    disk.drive = std::string(1, letter);
    disk.shown_drive = disk.drive;
    disk.label = "drive " + disk.drive + ": (" + platform::DriveFolder(letter).string() + ")";
    return true;
  }
  std::error_code ec;
  const fs::path folder(spec);
  if (spec.empty() || !fs::is_directory(folder, ec)) {
    error = "the disk folder " + std::string(spec) +
            (fs::exists(folder, ec) ? " is no folder" : " does not exist");
    return false;
  }
  // The folder must let its files be reached, as a working directory must.
  (void)fs::status(folder / ".", ec);
  // The drive is mapped only if the folder could be reached, since the second test is skipped when
  // ec is set. That is also how the message below tells the two failures apart.
  if (ec || !platform::MapDrive(kFolderDrive, folder)) {
    error = "the disk folder " + std::string(spec) +
            " cannot be opened: " + (ec ? ec.message() : "no drive for it");
    return false;
  }
  disk.drive = std::string(1, kFolderDrive);
  // The letter used for a folder is internal. Leaving shown_drive empty keeps it out of the file
  // names in messages.
  disk.shown_drive.clear();
  disk.label = std::string(spec);
  return true;
}

DiskScan ScanDisk(const Disk& disk) {
  DiskScan scan;
  scan.program_disk = content::IsProgramDisk(disk.drive);
  std::string bytes;
  scan.list_error =
      platform::ReadWholeFile(content::OnDrive(disk.drive, content::kCategoryListFile), bytes);
  // Ends the scan early: the name error, the disk name and the slots keep their initial values and
  // say nothing about the disk. Callers have to look at list_error before they use them.
  if (scan.list_error != platform::dos::kOk) return scan;
  const content::CategoryListDetails list = content::ParseCategoryListDetails(bytes);
  for (std::size_t s = 0; s < scan.slots.size(); ++s) {
    SlotScan& slot = scan.slots[s];
    slot.name = list.list.names[s];
    slot.name_length = list.line_lengths[s];
    // A name of blanks is not empty, so its slot counts as used; CheckReport points such names
    // out.
    slot.used = !slot.name.empty();
  }
  scan.name_error =
      platform::ReadWholeFile(content::OnDrive(disk.drive, content::kDiskNameFile), bytes);
  if (scan.name_error == platform::dos::kOk)
    scan.disk_name = content::FirstTextLine(bytes, content::kDiskNameMax);

  for (std::size_t s = 0; s < scan.slots.size(); ++s) {
    SlotScan& slot = scan.slots[s];
    // Element 0 gives '1' and element 5 gives '6'. Both file names are set before the test for a
    // free slot, so free slots have them too.
    const char digit = static_cast<char>('1' + s);
    slot.file = content::CategoryFileName(disk.shown_drive, digit);
    slot.dos_name = content::CategoryFileName(disk.drive, digit);
    if (!slot.used) continue;
    slot.file_error = platform::ReadWholeFile(slot.dos_name, bytes);
    // An unreadable file affects only its own slot; the error stays in the slot and the scan goes
    // on.
    if (slot.file_error != platform::dos::kOk) continue;
    content::CategoryFileDetails details = content::ParseCategoryFile(bytes);
    slot.count_line = std::move(details.count_line);
    slot.category = std::move(details.category);
    slot.whole = std::move(details.whole);
    slot.lines_after_count = details.lines_after_count;
  }
  return scan;
}

std::vector<std::string> CheckReport(const DiskScan& scan, int& problems) {
  std::vector<std::string> out;
  problems = 0;
  // A heading line, then its problems indented under it.
  auto section = [&](const std::string& heading, const std::vector<std::string>& found,
                     const std::string& fine) {
    // An empty list of findings gives the heading with the "fine" text, or no line at all when
    // that is empty too. Otherwise every finding counts as one problem.
    if (found.empty()) {
      if (!fine.empty()) out.push_back(heading + ": " + fine);
      return;
    }
    out.push_back(heading + ":");
    for (const std::string& text : found) out.push_back("  " + text);
    problems += static_cast<int>(found.size());
  };
  const std::string list_name(content::kCategoryListFile);
  // A missing list is one problem and ends the report, because the rest of the scan was not
  // filled.
  if (scan.list_error == platform::dos::kFileNotFound) {
    section(list_name, {"missing: no data disk, the game finds no categories here"}, "");
    return out;
  }
  if (scan.list_error != platform::dos::kOk) {
    section(list_name, {"cannot be read: " + DosErrorText(scan.list_error)}, "");
    return out;
  }
  std::vector<std::string> found;
  for (std::size_t s = 0; s < scan.slots.size(); ++s) {
    const SlotScan& slot = scan.slots[s];
    const std::string which = "slot " + std::to_string(s + 1) + ": ";
    // name_length is the length of the line on the disk, while name is what the programs read of
    // it. The two tests are independent, so one slot can get both findings.
    if (slot.name_length > content::kCategoryNameMax) {
      found.push_back(which + "the name has " + std::to_string(slot.name_length) +
                      " characters; the list holds 12, the programs read " + Quoted(slot.name));
    }
    if (slot.used && slot.name.find_first_not_of(' ') == std::string::npos) {
      found.push_back(
          which +
          "the name holds only blanks; the game offers the slot under a name that cannot be seen");
    }
  }
  section(list_name, found, "");
  // The program disk is not expected to carry a disk name, so a missing name file is a problem
  // only on other disks.
  if (!scan.program_disk && scan.name_error != platform::dos::kOk) {
    section(std::string(content::kDiskNameFile),
            {DosErrorText(scan.name_error) + "; the editor stops on this disk with error " +
             std::to_string(scan.name_error)},
            "");
  }
  for (std::size_t s = 0; s < scan.slots.size(); ++s) {
    const SlotScan& slot = scan.slots[s];
    if (!slot.used) continue;
    const std::string heading =
        "slot " + std::to_string(s + 1) + " " + Quoted(slot.name) + " (" + slot.file + ")";
    found.clear();
    if (slot.file_error != platform::dos::kOk) {
      section(heading,
              {"cannot be read: " + DosErrorText(slot.file_error) + "; the game stops with error " +
               std::to_string(slot.file_error) + " when this category is chosen"},
              "");
      continue;
    }
    if (slot.count_line.size() > content::kCountTextMax) {
      found.push_back("the count line " + Quoted(slot.count_line) + " has " +
                      std::to_string(slot.count_line.size()) + " characters; the programs read " +
                      Quoted(slot.category.count_text));
    }
    // The first pass judges the category as the programs read it, so answers that become equal
    // once cut off are found. Lengths are judged in the second pass on the uncut texts. Each pass
    // drops the kinds that belong to the other, so that nothing is reported twice.
    for (const content::CategoryFault& f :
         content::CheckCategoryFile(slot.category, slot.lines_after_count)) {
      if (f.kind != content::FaultKind::kTooLong) found.push_back(FaultText(f, slot));
    }
    for (const content::CategoryFault& f : content::CheckCategory(slot.whole)) {
      if (f.kind == content::FaultKind::kTooLong) found.push_back(FaultText(f, slot));
    }
    section(heading, found,
            std::to_string(content::QuestionCount(slot.category.count_text)) + " questions, fine");
  }
  return out;
}

// Expects a scan whose list was read; otherwise every slot would appear as free. Errors of the
// name file or of a category file are shown in their own line and do not end the list.
std::vector<std::string> ListReport(const DiskScan& scan) {
  std::vector<std::string> out;
  if (scan.name_error == platform::dos::kOk) {
    out.push_back("Disk name: " + Utf8ForDisplay(scan.disk_name));
  } else {
    out.push_back("Disk name: (" + std::string(content::kDiskNameFile) + " " +
                  DosErrorText(scan.name_error) + ")");
  }
  for (std::size_t s = 0; s < scan.slots.size(); ++s) {
    const SlotScan& slot = scan.slots[s];
    std::string line = std::to_string(s + 1) + "  ";
    if (!slot.used) {
      out.push_back(line + "(free)");
      continue;
    }
    line += Utf8ForDisplay(slot.name);
    // Pads to a fixed column: with names of at most 12 characters, one of 5 gets 9 blanks and one
    // of 12 gets 2. The subtraction is unsigned, so it relies on the name being no longer than the
    // limit.
    line.append(content::kCategoryNameMax + 2 - slot.name.size(), ' ');
    if (slot.file_error != platform::dos::kOk) {
      line += slot.file + " " + DosErrorText(slot.file_error);
    } else {
      char count[32];
      // The width of 2 lines up counts of one and two digits.
      std::snprintf(count, sizeof count, "%2d questions",
                    content::QuestionCount(slot.category.count_text));
      line += count;
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace quiztool
