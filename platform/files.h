// Files on drives, as DOS gives them to the programs: names "[D:]NAME", DOS result codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// DOS result codes, as the programs report them.
namespace dos {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kReadPastEof = 100;
inline constexpr int kDiskReadError = 100;  // a file that ends before its records do
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kLockViolation = 33;      // another program holds the disk
inline constexpr int kDeviceWriteFault = 160;  // the printer took no more
}  // namespace dos

// The user's data folder of the XDG convention ($XDG_DATA_HOME, else $HOME/.local/share): the
// home of the drives and printouts, out of the build tree. Empty when neither names an absolute
// folder: then nothing defaults to a shared place such as /tmp, where others could reach it.
std::filesystem::path DataHome();

// The drive letter of the program disk (the working directory): TRIVIA_PROGRAM_DRIVE, default C.
char ProgramDriveLetter();

// The file whose presence marks the program disk (on a DOS program disk, the game's executable).
inline constexpr std::string_view kProgramDiskMarker = "Trivia.exe";

// The folder that holds drive letter (A..Z, either case). Empty path when the letter is no drive.
// A drive mapped by MapDrive is its folder; the program drive is the working directory;
// TRIVIA_DRIVE_<L> names any other; the rest live
// under $XDG_DATA_HOME/quimbaly-trivia/drive-<l> (created when a file is first written there).
// Without a data home such a drive has no folder: empty path, and a note on stderr once.
std::filesystem::path DriveFolder(char letter);

// Makes the drive letter (A..Z, either case) stand for the folder in this process, before
// TRIVIA_DRIVE_<L>, the program drive and the default folders: for a tool told to work on a folder
// as a disk, without changing the working directory. The folder is kept as an absolute path and
// is one the file layer never makes; as on any drive, a file is taken only when it really lies in
// it. An empty folder ends the mapping. False, with nothing changed, for a letter that is no
// drive or a folder whose absolute path cannot be had.
bool MapDrive(char letter, const std::filesystem::path& folder);

// The folder of a drive text: "" the working directory, else one drive letter (DriveFolder).
// Returns dos::kOk, or kPathNotFound for a text that names no drive or a drive without a folder.
// The folder itself need not exist.
int DriveTextFolder(std::string_view drive, std::filesystem::path& folder);

// True for a drive letter whose folder is one of ours under the data home (no TRIVIA_DRIVE_<L>,
// not the program drive): the one kind of folder a program may make, when a blank disk is named.
bool IsOwnDriveFolder(char letter);

// The one way from a DOS file name to a host path. The name is either a bare file name (the
// working directory) or one drive letter, a colon and a bare file name. A bare name has no
// slash, backslash, colon or NUL, is not "." or "..", and is 1..255 bytes. The file is looked up
// without regard to letter case; when none exists the name is used as written.
// Returns dos::kOk, or kInvalidDrive / kPathNotFound / kFileNotFound for names that name nothing.
// A drive whose folder is not there is kPathNotFound (a drive without its disk), but for a
// default drive folder with nothing at all in its place: that is a blank disk.
int ResolveDosName(std::string_view dos_name, std::filesystem::path& host_path);

// Puts a file brought in from outside (the page's upload) on a drive under its bare name, in
// place of a file of that name in any letter case; the drive's folder is made when missing. The
// name may carry folders (from an archive): only its last part counts. Returns dos::kOk, or
// kPathNotFound for a name that is no bare file name or a drive without a folder, or the move's
// error; `from` is gone afterwards either way.
int PutFileOnDrive(char letter, std::string_view name, const std::filesystem::path& from);

// While one lives, created files replace the old ones without being forced to the disk first
// (no fsync of the file or its folder): for files laid out afresh at every start, as the
// launcher's datadisk, whose sync would only hold up the first screen. In the browser a sync
// stores the whole drive, and the page stores these files before the program next waits.
class UnsyncedWrites {
 public:
  UnsyncedWrites();
  ~UnsyncedWrites();
  UnsyncedWrites(const UnsyncedWrites&) = delete;
  UnsyncedWrites& operator=(const UnsyncedWrites&) = delete;
};

// A file opened by DOS name, read or written as raw bytes.
class DosFile {
 public:
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  // Both opens take the file the name stands for only when its real path lies in the folder of
  // its drive (the working directory for the program disk), not below it: a symlink that leads
  // elsewhere gives kAccessDenied. The file layer's trace names the real path.
  //
  // Opens an existing file for reading and writing, as the programs' file opens do: a read-only
  // file therefore fails with kAccessDenied. The test of FileExists uses this.
  int OpenReadWrite(std::string_view dos_name);
  // Opens an existing file for reading only.
  int OpenRead(std::string_view dos_name);
  // Creates (or empties) a file for writing. The bytes go to a new file beside it, which replaces
  // the old one whole at Close: a crash or a full disk never leaves a truncated file behind.
  int Create(std::string_view dos_name);

  // Reads up to n bytes; got tells how many came. A short read at the end is no error.
  int Read(void* data, std::size_t n, std::size_t& got);
  int Write(const void* data, std::size_t n);
  int Size(std::int64_t& size);
  // Closes; for a created file this is where it replaces the old one. Returns kDiskWriteError
  // when the new contents could not be stored whole (the old file then stays as it was).
  int Close();
  // Close in two steps, for several files that change together: Finish pushes a created file's
  // new contents to the disk and closes it, still under its temporary name; Replace then puts it
  // in place of the old file. A finished file that is never replaced is removed with the object.
  int Finish();
  int Replace();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;       // the file the name stands for
  std::filesystem::path temp_path_;  // for Create: the new contents until Close
  bool write_failed_ = false;
  bool finished_ = false;  // Finish has closed the new file; Replace is next
};

// Opens a host file for reading, as the programs' file opens do: without waiting on a FIFO or a
// device, and only when it is a regular file (anything else gives kAccessDenied, as a folder
// does). Returns the DOS code; on success file is open and the caller closes it.
int OpenHostFileForReading(const std::filesystem::path& path, std::FILE*& file);

// Whole-file helpers for the small text files of the data disk.
int ReadWholeFile(std::string_view dos_name, std::string& data);
int WriteWholeFile(std::string_view dos_name, std::string_view data);  // replaces whole
// Removes, from the folder of a drive text, the new files that a writer of one of the names left
// unfinished (".NAME.XXXXXX", NAME in any letter case): a program killed between writing and
// replacing. Only for a caller that holds the drive's lock, under which no writer is at work.
void RemoveUnfinishedFiles(std::string_view drive, const std::vector<std::string>& names);

// Removes a file; a file that is not there is no error.
int RemoveFile(std::string_view dos_name);

// The report for a file error no caller handles: a short line on stderr naming the number, then
// the program ends with that number as its exit code.
[[noreturn]] void FatalFileError(int code);

// Test builds only (TRIVIA_FILE_FAULTS): the host operations of the file layer can be made to
// fail, and every host path it touches can be watched. Elsewhere these do nothing.
namespace file_test {

enum class Op {
  kOpen,    // a file opened for reading or reading and writing
  kRead,    // bytes read from an opened file
  kCreate,  // the new file a Create writes into
  kWrite,   // bytes written to a created file
  kFlush,   // a created file's bytes pushed to the disk at Close
  kRename,  // the new file put in place of the old one (both paths are reported)
  kRemove,  // a new file that was not finished, removed
  kMakeFolder,
  kList,  // a folder searched for a name in another letter case
  kLook,  // a path whose kind or permissions are asked for
};

// Fails the nth operation of a kind from now on, as the plan text says: "kind:n" or
// "kind:n:ERRNO", several joined by commas ("create:2", "write:1,rename:1:EACCES"). Kinds are
// open, read, create, write, flush and rename; the error is ENOSPC unless named (ENOSPC, EIO,
// EDQUOT, EACCES, EROFS, EFBIG). A signal named instead (SIGHUP, SIGTERM, SIGINT) is raised as
// the operation starts, which then goes through. An empty plan clears it. False for a plan it
// cannot read, or when the build has no fault injection. Programs take a plan from TRIVIA_FAULT
// at their first file use.
bool SetFaults(std::string_view plan);

// Called with every host path before the file layer touches it (absolute). Programs write the
// same to the file TRIVIA_FILE_TRACE names, one "<op> <path>" line each.
using PathObserver = std::function<void(Op op, const std::filesystem::path& path)>;
void SetPathObserver(PathObserver observer);

const char* OpName(Op op);

// For the other host layer that writes files, the printer: reports the path and counts the
// operation as the file layer does its own. Returns the errno the plan fails it with, or 0.
int InjectedError(Op op, const std::filesystem::path& path);

}  // namespace file_test
}  // namespace platform
