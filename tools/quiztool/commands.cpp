/*
 * Turns the arguments of quiztool into one command and an exit code. RunQuiztool answers help and
 * version itself; otherwise Parse fills an Options, Dispatch picks the command function, and
 * exceptions from below end as a message and kExitProblems. Values such as the slot and the names
 * are tested before the disk is opened, then the commands work from the DiskScan that ScanDisk
 * takes after Open has filled the Disk. Import is the command that changes a disk, through one
 * DiskUpdate that is begun, filled and committed. Results go to standard output and messages to
 * standard error, so an export can be redirected to a file.
 */
#include "tools/quiztool/commands.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include "content/category_files.h"
#include "content/disk_update.h"
#include "content/file_names.h"
#include "content/listing.h"
#include "content/records.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "tools/quiztool/category_sheet.h"
#include "tools/quiztool/charset.h"
#include "tools/quiztool/csv_table.h"
#include "tools/quiztool/disk.h"

namespace quiztool {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLargestCsv = 1 << 20;  // 50 rows of short texts take a few kilobytes
constexpr std::size_t kTypedNameMax = 10;        // a disk name as the editor lets a user type it

// Goes to standard error after a command line that cannot be parsed, and to standard output when
// help is asked for.
constexpr const char* kUsage =
    "usage: quiztool import FILE.csv --slot N --name NAME [--disk D] [--replace]\n"
    "                       [--disk-name NAME] [--header | --no-header]\n"
    "                       [--separator comma|semicolon|tab]\n"
    "       quiztool export --slot N [--disk D] > FILE.csv\n"
    "       quiztool check [--disk D]\n"
    "       quiztool list [--disk D]\n"
    "       quiztool print --slot N [--disk D]\n"
    "D is a drive letter as the programs map it (default A) or a folder.\n"
    "FILE.csv: a sheet saved as CSV (UTF-8) or Unicode text (UTF-16), its cells\n"
    "separated by commas, semicolons or tabs (found from the file); a first row\n"
    "whose first cell starts with \"question\" is its header.\n";

void Say(const std::string& text) { std::fprintf(stderr, "quiztool: %s\n", text.c_str()); }

// For a command line of the wrong shape: the message is followed by the whole usage text. A
// well-formed option with a bad value goes through BadValue instead, which gives the same exit
// code.
int UsageError(const std::string& text) {
  Say(text);
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

// A value on the command line that cannot be used: the message alone.
int BadValue(const std::string& text) {
  Say(text);
  return kExitUsage;
}

// Writes by length, not up to a zero byte, because a string_view need not end in one and the
// printer text is in a character set of its own.
void Out(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

// The command line as Parse leaves it: the option names are known to fit the command and the
// number of files is right, but the values are still raw text. Each command tests the values it
// uses.
struct Options {
  std::string command;
  std::vector<std::string> files;
  std::map<std::string, std::string> values;  // --slot, --name, --disk, --disk-name, --separator
  bool replace = false;
  bool header = false;
  bool no_header = false;
};

// Which options each command takes; --replace, --header and --no-header are flags.
bool Allowed(const std::string& command, const std::string& option) {
  // Every command has a row here and every row lists "disk"; Parse relies on that to recognize a
  // command. A new command needs a row with "disk" in it, and a branch in Dispatch.
  static const std::map<std::string, std::vector<std::string>> kAllowed = {
      {"import",
       {"slot", "name", "disk", "disk-name", "replace", "header", "no-header", "separator"}},
      {"export", {"slot", "disk"}},
      {"check", {"disk"}},
      {"list", {"disk"}},
      {"print", {"slot", "disk"}},
  };
  const auto it = kAllowed.find(command);
  return it != kAllowed.end() &&
         std::find(it->second.begin(), it->second.end(), option) != it->second.end();
}

// Walks the arguments once, left to right; options and files may come in any order after the
// command. On nullopt, error holds the message for the user. Option values are not judged here,
// only whether the option belongs to the command and has a value.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (args.empty()) {
    error = "no command given";
    return std::nullopt;
  }
  o.command = args[0];
  // All commands take --disk, so asking for it doubles as the test for a known command.
  if (!Allowed(o.command, "disk")) {
    error = "unknown command \"" + o.command + "\"";
    return std::nullopt;
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Anything without two leading dashes is a file, also an argument such as "-x"; the count of
    // files is tested after the loop.
    if (!a.starts_with("--")) {
      o.files.push_back(a);
      continue;
    }
    std::string name = a.substr(2);
    std::optional<std::string> value;
    // Splits at the first "=", so --name=A=B gives the option "name" and the value "A=B". The
    // value must be copied out before resize cuts it off. An empty value, as in --slot=, counts as
    // given and is left to the tests of that option.
    if (const std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    if (!Allowed(o.command, name)) {
      error = "\"" + o.command + "\" takes no option --" + name;
      return std::nullopt;
    }
    // Flags are dealt with before the step that fetches a value; otherwise --replace would swallow
    // the argument after it.
    if (name == "replace" || name == "header" || name == "no-header") {
      if (value) {
        error = "--" + name + " takes no value";
        return std::nullopt;
      }
      (name == "replace" ? o.replace : name == "header" ? o.header : o.no_header) = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = "--" + name + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like, so a value may itself start with
      // dashes. The increment keeps the loop from reading it again as an option or a file.
      value = args[++i];
    }
    // An option given twice keeps its last value.
    o.values[name] = *value;
  }
  if (o.header && o.no_header) {
    error = "--header and --no-header: give one of them";
    return std::nullopt;
  }
  // Only import reads a file; export writes to standard output and the other commands need just
  // the disk.
  const std::size_t files_wanted = o.command == "import" ? 1 : 0;
  if (o.files.size() != files_wanted) {
    error = files_wanted ? "import needs one CSV file" : "\"" + o.command + "\" takes no file";
    return std::nullopt;
  }
  return o;
}

// The slot as a number from 1 to 6, which callers lower by one to index the arrays of slots. A
// missing option and a bad value both give nullopt with a message in error.
std::optional<int> SlotOption(const Options& o, std::string& error) {
  const auto it = o.values.find("slot");
  if (it == o.values.end()) {
    error = o.command + " needs --slot N (1 to 6)";
    return std::nullopt;
  }
  const std::string& v = it->second;
  // Exactly one character is accepted, so "12", "06" and the empty text are refused by the size
  // test, which also has to come first so that v[0] exists.
  if (v.size() != 1 || v[0] < '1' || v[0] > '0' + content::kCategorySlots) {
    error = "--slot " + v + ": a slot is a number from 1 to 6";
    return std::nullopt;
  }
  // The digit's distance from '0' is the slot: '3' gives 3.
  return v[0] - '0';
}

// --separator: a name or the character itself; 0 (found from the file) when not given.
std::optional<char> SeparatorOption(const Options& o, std::string& error) {
  const auto it = o.values.find("separator");
  // An optional that holds 0 still tests as present, so the caller can tell "not given" from a bad
  // separator, which is nullopt.
  if (it == o.values.end()) return char{0};
  const std::string& v = it->second;
  if (v == "comma" || v == ",") return ',';
  if (v == "semicolon" || v == ";") return ';';
  if (v == "tab" || v == "\t") return '\t';
  error = "--separator " + v + ": the separator is comma, semicolon or tab";
  return std::nullopt;
}

// A name from the command line in PC codes: not blank, at most `max` characters.
std::optional<std::string> NameOption(const std::string& option, const std::string& value,
                                      std::size_t max, const char* holder, std::string& error) {
  CharsetFault fault;
  // The tests below work on the converted text, where each byte counts as one character. In UTF-8
  // a letter such as é takes two bytes, and a name that fits would be counted as too long.
  std::optional<std::string> pc = PcFromUtf8(value, fault);
  const std::string what = "--" + option + " \"" + value + "\"";
  if (!pc) {
    error = what + ": character " + std::to_string(fault.character) + " " + fault.message;
  } else if (pc->find_first_not_of(' ') == std::string::npos) {
    error = what + ": a name cannot be empty or blank";
  } else if (pc->size() > max) {
    error = what + " has " + std::to_string(pc->size()) + " characters; " + holder + " holds " +
            std::to_string(max);
  } else {
    return pc;
  }
  return std::nullopt;
}

// Opens the disk of --disk, or drive A without it, and reports a failure itself; callers only
// return kExitProblems. It has to succeed before ScanDisk, which reads through the drive set here.
bool Open(const Options& o, Disk& disk) {
  std::string error;
  const auto it = o.values.find("disk");
  if (!OpenDisk(it == o.values.end() ? "A" : it->second, disk, error)) {
    Say(error);
    return false;
  }
  return true;
}

// The whole CSV file, after the tests of a file from outside.
std::optional<std::string> ReadCsvFile(const fs::path& path, const std::string& name) {
  std::error_code ec;
  // The error_code forms do not throw, so each failure becomes a message with the name as the user
  // typed it. A path that cannot be examined also counts as not existing.
  if (!fs::exists(path, ec)) {
    Say(name + ": no such file");
    return std::nullopt;
  }
  if (!fs::is_regular_file(path, ec)) {
    Say(name + ": is no file");
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  // The size is tested before anything is read, which keeps a huge file out of memory. A file of
  // exactly 1048576 bytes still passes. ec comes first because size means nothing when file_size
  // failed.
  if (ec || size > kLargestCsv) {
    Say(name + ": " +
        (ec ? "cannot be read" : "larger than 1 MB, too large for a category of 50 questions"));
    return std::nullopt;
  }
  // Binary mode keeps line ends and UTF-16 bytes as they are in the file.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A stream that could not be opened has its fail bit set without the end-of-file bit, so it is
  // refused here and not taken for an empty sheet.
  if (!in.good() && !in.eof()) {
    Say(name + ": cannot be read");
    return std::nullopt;
  }
  return bytes;
}

// Tries to create each file and drops it unwritten, so that a disk that refuses any of them
// is found before anything is written.
int Import(const Options& o) {
  std::string error;
  const std::optional<int> slot = SlotOption(o, error);
  if (!slot) return BadValue(error);
  const auto name_it = o.values.find("name");
  // A missing --name is a command line of the wrong shape and brings the usage text, unlike a name
  // that is given but does not fit.
  if (name_it == o.values.end()) return UsageError("import needs --name NAME");
  const std::optional<std::string> name =
      NameOption("name", name_it->second, content::kCategoryNameMax, "the category list", error);
  if (!name) return BadValue(error);
  // Stays empty without the option. Whether a disk name is required or forbidden is known only
  // after the scan: a fresh disk needs one, a named disk refuses one.
  std::optional<std::string> disk_name;
  if (const auto it = o.values.find("disk-name"); it != o.values.end()) {
    disk_name =
        NameOption("disk-name", it->second, kTypedNameMax, "a disk name the editor types", error);
    if (!disk_name) return BadValue(error);
  }
  const std::optional<char> separator = SeparatorOption(o, error);
  if (!separator) return BadValue(error);

  // The sheet first: nothing on the disk is looked at until it is good.
  const fs::path csv_path = fs::absolute(o.files[0]);
  const std::string csv_name = o.files[0];
  const std::optional<std::string> bytes = ReadCsvFile(csv_path, csv_name);
  if (!bytes) return kExitProblems;
  SheetOptions sheet_options;
  // Without either flag the header row is looked for. Parse has refused both flags together, so
  // the order of these tests decides nothing.
  sheet_options.header =
      o.header ? HeaderRow::kSkip : (o.no_header ? HeaderRow::kKeep : HeaderRow::kFind);
  sheet_options.separator = *separator;
  SheetImport sheet = ImportSheet(*bytes, sheet_options);
  // Reports every problem of the sheet at once, so the user can correct them in one go; a single
  // one is enough to stop the import.
  if (!sheet.problems.empty()) {
    for (const std::string& p : sheet.problems) Say(csv_name + ": " + p);
    Say(csv_name + ": " + std::to_string(sheet.problems.size()) + " problem(s); nothing written");
    return kExitProblems;
  }
  const content::CategoryRecord& category = sheet.category;

  Disk disk;
  if (!Open(o, disk)) return kExitProblems;
  const DiskScan scan = ScanDisk(disk);
  // Comes before the other disk tests and does not depend on --replace: no option makes import
  // write to the program disk.
  if (scan.program_disk) {
    Say(disk.label + " is the program disk (it holds " + std::string(platform::kProgramDiskMarker) +
        "); the editor writes only to a data disk; nothing written");
    return kExitProblems;
  }
  // Only a missing list makes a disk fresh. Any other list error, such as one from a lock, is
  // refused below; treating it as fresh would start a new list where one may exist.
  const bool fresh = scan.list_error == platform::dos::kFileNotFound;
  if (fresh && !disk_name) {
    Say(disk.label + " has no " + std::string(content::kCategoryListFile) +
        ": a fresh disk; name it with --disk-name NAME; nothing written");
    return kExitProblems;
  }
  if (!fresh && scan.list_error != platform::dos::kOk) {
    Say(std::string(content::kCategoryListFile) + " on " + disk.label + ": " +
        DosErrorText(scan.list_error) + "; nothing written");
    return kExitProblems;
  }
  if (!fresh && disk_name) {
    Say(disk.label + " is named already; --disk-name names a fresh disk only; nothing written");
    return kExitProblems;
  }
  // A fresh disk has no name file yet, and ScanDisk does not look for one when the list is
  // missing, so this error is tested only on a disk with a list.
  if (!fresh && scan.name_error != platform::dos::kOk) {
    Say(std::string(content::kDiskNameFile) + " on " + disk.label + ": " +
        DosErrorText(scan.name_error) + "; the editor cannot use this disk; nothing written");
    return kExitProblems;
  }
  // Slots count from 1 and the array from 0: slot 3 is element 2.
  const SlotScan& target = scan.slots[static_cast<std::size_t>(*slot - 1)];
  if (!fresh && !o.replace && !target.name.empty()) {
    Say("slot " + std::to_string(*slot) + " holds \"" + Utf8ForDisplay(target.name) +
        "\"; give --replace to overwrite it; nothing written");
    return kExitProblems;
  }

  // One change of the disk as it is now, under the lock the editor takes too: what the scan
  // found is checked again, so a save made meanwhile by the editor or another quiztool stays.
  content::DiskUpdate update;
  // The scan was made without the lock, so update.list, and not the scan, is what the change is
  // built on. The folder is asked for only on a fresh disk; for a disk that had a list, a vanished
  // folder must not be made anew.
  if (const int rc = update.Begin(disk.drive, /*make_folder=*/fresh); rc != platform::dos::kOk) {
    Say("cannot use " + disk.label + ": " + DosErrorText(rc) + "; nothing written");
    return kExitProblems;
  }
  const bool still_fresh = update.list_status == platform::dos::kFileNotFound;
  const std::string& now_name = update.list.names[static_cast<std::size_t>(*slot - 1)];
  // Refuses when the disk became or stopped being fresh, when its list can no longer be read, or
  // when the slot was filled since the scan. With --replace a name that changed meanwhile does not
  // matter, as the user agreed to overwrite the slot.
  if (still_fresh != fresh || (!fresh && update.list_status != platform::dos::kOk) ||
      (!fresh && !o.replace && !now_name.empty())) {
    Say(disk.label + " was changed by another program meanwhile; nothing written");
    return kExitProblems;
  }
  // The disk name, the slot's name and the category are all put into the update before Commit, so
  // that the list and the category file change together and one result covers them.
  if (fresh) update.NameDisk(*disk_name);
  update.list.names[static_cast<std::size_t>(*slot - 1)] = *name;
  update.PutCategory(*slot, category);
  // Built for the message below. With a folder shown_drive is empty, so the internal drive letter
  // does not appear.
  const std::string file =
      content::CategoryFileName(disk.shown_drive, static_cast<char>('0' + *slot));
  // A refusal here most often concerns the disk as a whole, so access denied gets a wording of its
  // own instead of the one from DosErrorText.
  if (const int rc = update.Commit(); rc != platform::dos::kOk) {
    Say("cannot write to " + disk.label + ": " +
        (rc == platform::dos::kAccessDenied ? "the disk is read-only (DOS error 5)"
                                            : DosErrorText(rc)) +
        "; nothing written");
    return kExitProblems;
  }
  std::fprintf(stdout, "%d questions written to slot %d \"%s\" (%s) on %s\n",
               content::QuestionCount(category.count_text), *slot, Utf8ForDisplay(*name).c_str(),
               file.c_str(), disk.label.c_str());
  // Tells the user when a row was left out on the program's own judgement. With --header the user
  // asked for it, and a header_row of 0 means that no row was skipped.
  if (sheet.header_row > 0 && !o.header) {
    std::fprintf(stdout, "row %d of %s was taken as its header (--no-header imports it)\n",
                 sheet.header_row, csv_name.c_str());
  }
  return kExitOk;
}

// The category of a used slot, loaded as the editor loads it; nullopt after a message.
std::optional<content::CategoryRecord> LoadSlot(const Disk& disk, const DiskScan& scan, int slot) {
  // The list error has to be tested first: ScanDisk fills the slots only after reading the list,
  // so without it every slot would look free. The file error in turn has a meaning only for a used
  // slot.
  if (scan.list_error != platform::dos::kOk) {
    Say(std::string(content::kCategoryListFile) + " on " + disk.label + ": " +
        DosErrorText(scan.list_error));
    return std::nullopt;
  }
  const SlotScan& s = scan.slots[static_cast<std::size_t>(slot - 1)];
  if (!s.used) {
    Say("slot " + std::to_string(slot) + " on " + disk.label + " is free");
    return std::nullopt;
  }
  if (s.file_error != platform::dos::kOk) {
    Say(s.file + " on " + disk.label + ": " + DosErrorText(s.file_error));
    return std::nullopt;
  }
  content::CategoryRecord category;
  // Reads through dos_name, which carries the drive letter; s.file is the form for messages.
  content::LoadCategory(s.dos_name, category);
  return category;
}

int Export(const Options& o) {
  std::string error;
  const std::optional<int> slot = SlotOption(o, error);
  if (!slot) return BadValue(error);
  Disk disk;
  if (!Open(o, disk)) return kExitProblems;
  const DiskScan scan = ScanDisk(disk);
  const std::optional<content::CategoryRecord> category = LoadSlot(disk, scan, *slot);
  if (!category) return kExitProblems;
  // The whole CSV is built before any of it is written, so a category that cannot be converted
  // leaves standard output empty.
  const std::optional<std::string> csv = CsvFromCategory(*category, error);
  if (!csv) {
    Say(scan.slots[static_cast<std::size_t>(*slot - 1)].file + ": " + error);
    return kExitProblems;
  }
  Out(*csv);
  return kExitOk;
}

int Print(const Options& o) {
  std::string error;
  const std::optional<int> slot = SlotOption(o, error);
  if (!slot) return BadValue(error);
  Disk disk;
  if (!Open(o, disk)) return kExitProblems;
  const DiskScan scan = ScanDisk(disk);
  // The name error counts only when the list was read, because ScanDisk stops before the name file
  // otherwise. A list error falls through to LoadSlot, which reports it.
  if (scan.list_error == platform::dos::kOk && scan.name_error != platform::dos::kOk) {
    Say(std::string(content::kDiskNameFile) + " on " + disk.label + ": " +
        DosErrorText(scan.name_error) + "; the editor prints only from a named data disk");
    return kExitProblems;
  }
  const std::optional<content::CategoryRecord> category = LoadSlot(disk, scan, *slot);
  if (!category) return kExitProblems;
  // The names as the editor holds them after reading the list.
  content::CategoryList list;
  std::string disk_name;
  if (content::ReadCategoryList(disk.drive, list, disk_name) != platform::dos::kOk) {
    Say("cannot read " + std::string(content::kCategoryListFile) + " on " + disk.label);
    return kExitProblems;
  }
  // In the character set the editor's printer gets, so both give the same bytes.
  const std::string listing = content::CategoryListing(
      disk_name, list.names[static_cast<std::size_t>(*slot - 1)], *category);
  Out(platform::PrinterText(listing, platform::PrinterCharsetSetting()));
  return kExitOk;
}

int Check(const Options& o) {
  Disk disk;
  if (!Open(o, disk)) return kExitProblems;
  int problems = 0;
  // CheckReport sets problems to 0 itself and then counts, so the count below belongs to this one
  // scan.
  const std::vector<std::string> report = CheckReport(ScanDisk(disk), problems);
  std::printf("Checking %s\n", disk.label.c_str());
  for (const std::string& line : report) std::printf("%s\n", line.c_str());
  std::printf(problems == 0 ? "No problems found.\n" : "%d problem(s) found.\n", problems);
  // A finding gives the same exit code as a disk that cannot be opened, so a script can test for 0
  // alone.
  return problems == 0 ? kExitOk : kExitProblems;
}

int List(const Options& o) {
  Disk disk;
  if (!Open(o, disk)) return kExitProblems;
  const DiskScan scan = ScanDisk(disk);
  // Without a list the slots of the scan are unfilled and would all be shown as free. A missing
  // disk name is no reason to stop, as ListReport shows it in its first line.
  if (scan.list_error != platform::dos::kOk) {
    Say(std::string(content::kCategoryListFile) + " on " + disk.label + ": " +
        DosErrorText(scan.list_error));
    return kExitProblems;
  }
  for (const std::string& line : ListReport(scan)) std::printf("%s\n", line.c_str());
  return kExitOk;
}

int Dispatch(const Options& o) {
  if (o.command == "import") return Import(o);
  if (o.command == "export") return Export(o);
  if (o.command == "print") return Print(o);
  if (o.command == "check") return Check(o);
  // Parse has refused unknown commands, so what is left here is "list".
  return List(o);
}

}  // namespace

// What --help adds to the usage.
constexpr const char* kHelpMore =
    "\n"
    "Categories of Quimbaly Trivia's data disks to and from spreadsheets (CSV:\n"
    "question, correct answer, wrong answers 1 to 3), checked, listed and printed.\n"
    "\n"
    "Files: drive L is the folder $TRIVIA_DRIVE_L, else\n"
    "~/.local/share/quimbaly-trivia/drive-l; a disk holds CATEGORY.TRV,\n"
    "DISKNAME.TRV and Cat1.trv ... The program disk (a folder with Trivia.exe) is\n"
    "read, never written.\n"
    "Exit codes: 0 done or no problems, 1 refused input or problems found, 2 a\n"
    "command line it cannot use. More in quiztool(1).\n"
    "  --help      show this help          --version   show the version\n";

int RunQuiztool(const std::vector<std::string>& args) {
  // Help and version are recognized only as the sole argument and before Parse, which knows no
  // such commands.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelpMore, stdout);
    return kExitOk;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::puts(platform::VersionLine("quiztool").c_str());
    return kExitOk;
  }
  std::string error;
  const std::optional<Options> options = Parse(args, error);
  if (!options) return UsageError(error);
  try {
    const int code = Dispatch(*options);
    // Output is buffered, so a full disk or a closed pipe may show up only at this flush. Without
    // it a cut-off export could end with exit code 0.
    return std::fflush(stdout) == 0 ? code : kExitProblems;
  } catch (const platform::ExitRequest& request) {
    // A file error the data disk readers and writers do not survive; they reported it.
    Say("stopped by file error " + std::to_string(request.code));
    return kExitProblems;
  } catch (const std::exception& e) {
    Say(e.what());
    return kExitProblems;
  }
}

}  // namespace quiztool
