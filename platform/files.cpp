#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/program.h"
#include "platform/settings.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMaxDosName = 255;  // longest name a DOS string can hold
constexpr int kLetters = 26;

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// ---- Test builds: injected faults and watched paths --------------------------------------

using file_test::Op;
constexpr std::size_t kOps = static_cast<std::size_t>(Op::kLook) + 1;

#ifdef TRIVIA_FILE_FAULTS
struct Fault {
  Op op;
  long nth;
  int error;  // an errno, or minus the signal that arrives as the operation starts
};

struct Hooks {
  bool env_read = false;
  std::vector<Fault> faults;
  std::array<long, kOps> counts{};
  file_test::PathObserver observer;
  std::FILE* trace = nullptr;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

bool ParseFaults(std::string_view plan, std::vector<Fault>& out) {
  static constexpr std::pair<std::string_view, Op> kKinds[] = {
      {"open", Op::kOpen},   {"read", Op::kRead},   {"create", Op::kCreate},
      {"write", Op::kWrite}, {"flush", Op::kFlush}, {"rename", Op::kRename}};
  static constexpr std::pair<std::string_view, int> kErrors[] = {
      {"ENOSPC", ENOSPC},  {"EIO", EIO},          {"EDQUOT", EDQUOT},
      {"EACCES", EACCES},  {"EROFS", EROFS},      {"EFBIG", EFBIG},
      {"SIGHUP", -SIGHUP}, {"SIGTERM", -SIGTERM}, {"SIGINT", -SIGINT}};
  out.clear();
  if (plan.empty()) return true;
  for (;;) {
    const std::size_t comma = plan.find(',');
    const std::string_view item = plan.substr(0, comma);
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) return false;
    Fault fault{Op::kOpen, 0, ENOSPC};
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const auto& k) { return k.first == item.substr(0, colon); });
    if (kind == std::end(kKinds)) return false;
    fault.op = kind->second;
    std::string_view rest = item.substr(colon + 1);
    const std::size_t colon2 = rest.find(':');
    const std::string_view number = rest.substr(0, colon2);
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), fault.nth);
    if (ec != std::errc() || end != number.data() + number.size() || fault.nth < 1) return false;
    if (colon2 != std::string_view::npos) {
      const std::string_view name = rest.substr(colon2 + 1);
      const auto error = std::find_if(std::begin(kErrors), std::end(kErrors),
                                      [&](const auto& e) { return e.first == name; });
      if (error == std::end(kErrors)) return false;
      fault.error = error->second;
    }
    out.push_back(fault);
    if (comma == std::string_view::npos) return true;
    plan = plan.substr(comma + 1);
  }
}

void ReadEnvironmentOnce(Hooks& hooks) {
  if (hooks.env_read) return;
  hooks.env_read = true;
  if (const std::string plan = Setting("TRIVIA_FAULT"); !plan.empty()) {
    if (!ParseFaults(plan, hooks.faults)) {
      std::fprintf(stderr, "TRIVIA_FAULT: cannot read the plan \"%s\".\n", plan.c_str());
      std::abort();  // a test must not pass on a fault that was never injected
    }
  }
  if (const std::string path = Setting("TRIVIA_FILE_TRACE"); !path.empty()) {
    hooks.trace = std::fopen(path.c_str(), "a");
    if (hooks.trace) std::setvbuf(hooks.trace, nullptr, _IOLBF, 0);
  }
}

// Reports a path about to be touched to the observer and the trace.
void Report(Op op, const fs::path& path) {
  Hooks& hooks = TheHooks();
  ReadEnvironmentOnce(hooks);
  if (!hooks.observer && !hooks.trace) return;
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  if (hooks.observer) hooks.observer(op, absolute);
  if (hooks.trace) std::fprintf(hooks.trace, "%s %s\n", file_test::OpName(op), absolute.c_str());
}

// Reports the path and counts the operation; returns the errno to fail it with, or 0.
int Touch(Op op, const fs::path& path) {
  Report(op, path);
  Hooks& hooks = TheHooks();
  const long n = ++hooks.counts[static_cast<std::size_t>(op)];
  for (const Fault& fault : hooks.faults) {
    if (fault.op != op || fault.nth != n) continue;
    if (fault.error > 0) return fault.error;
    ::raise(-fault.error);  // delivered before raise returns; the operation itself goes on
  }
  return 0;
}
#else
inline void Report(Op, const fs::path&) {}
inline int Touch(Op, const fs::path&) { return 0; }
#endif

// ---- Names and drives ---------------------------------------------------------------------

bool ValidBareName(std::string_view name) {
  if (name.empty() || name.size() > kMaxDosName || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '/' || c == '\\' || c == ':' || c == '\0'; });
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

bool IsFolder(const fs::path& p) {
  Report(Op::kLook, p);
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool Exists(const fs::path& p) {
  Report(Op::kLook, p);
  std::error_code ec;
  return fs::exists(p, ec);
}

// A folder without any write permission bit counts as a write-protected disk, and a file without
// one as a read-only file, also for root, who may write either anyway.
bool WriteProtected(const fs::path& p) {
  Report(Op::kLook, p);
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int ErrnoToDos(int err) {
  switch (err) {
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR: return dos::kPathNotFound;
    case ENOSPC:
    case EIO:
    case EDQUOT:
    case EFBIG: return dos::kDiskWriteError;
    default: return dos::kAccessDenied;
  }
}

// True when nothing stands at the folder's place, not even a dangling symlink, nor anything
// but a folder at its parent's: then the folder can be made. Above that is the user's data home,
// which is not looked at.
bool CanBeMade(const fs::path& folder) {
  for (const fs::path& p : {folder, folder.parent_path()}) {
    Report(Op::kLook, p);
    std::error_code ec;
    if (fs::symlink_status(p, ec).type() != fs::file_type::not_found) {
      return p != folder && IsFolder(p);
    }
  }
  return true;
}

// The real path of the file a resolved name stands for, when it lies in the folder of its drive
// itself, as every file of a disk does: a symlink that leads elsewhere (to a user's other files,
// another drive, a folder below) is refused, as a device is; one that leads nowhere is no file.
int RealPathInFolder(const fs::path& p, fs::path& real) {
  std::error_code ec;
  real = fs::canonical(p, ec);
  if (ec) return ErrnoToDos(ec.value());
  const fs::path folder = fs::canonical(p.parent_path(), ec);
  if (ec) return ErrnoToDos(ec.value());
  return real.parent_path() == folder ? dos::kOk : dos::kAccessDenied;
}

// The folders of the drives a tool mapped (MapDrive); empty for the others.
std::array<fs::path, kLetters>& MappedFolders() {
  static std::array<fs::path, kLetters> folders;
  return folders;
}

const fs::path& MappedFolder(char letter) {
  static const fs::path kNone;
  if (!IsDriveLetter(letter)) return kNone;
  return MappedFolders()[static_cast<std::size_t>(Upper(letter) - 'A')];
}

// True when the folder of a drive is one of ours, made on first write.
bool IsDefaultDriveFolder(char letter) {
  if (!MappedFolder(letter).empty() || Upper(letter) == ProgramDriveLetter()) return false;
  return Setting((std::string("TRIVIA_DRIVE_") + Upper(letter)).c_str()).empty();
}

// Opens a file that must be a regular one. A FIFO would block the open until a writer comes and
// a device such as /dev/zero never ends, so both are refused before and after the open; the open
// itself does not wait (O_NONBLOCK), in case the path changes kind between the two looks.
int OpenRegular(const fs::path& p, int flags, const char* mode, std::FILE*& out) {
  out = nullptr;
  struct stat st {};
  if (::stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return dos::kAccessDenied;
  const int fd = ::open(p.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ErrnoToDos(errno);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return dos::kAccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out = ::fdopen(fd, mode);
  if (!out) {
    const int err = errno;
    ::close(fd);
    return ErrnoToDos(err);
  }
  return dos::kOk;
}

void RemoveUnfinished(const fs::path& p) {
  Report(Op::kRemove, p);
  std::error_code ec;
  fs::remove(p, ec);
}

int g_unsynced_writes = 0;  // UnsyncedWrites alive

// Makes a rename just done survive a power cut: the folder's entry goes to the disk too.
void SyncFolder(const fs::path& folder) {
  if (g_unsynced_writes > 0) return;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path DataHome() {
  if (const std::string xdg = Setting("XDG_DATA_HOME"); xdg[0] == '/') return fs::path(xdg);
  if (const std::string home = Setting("HOME"); home[0] == '/') {
    return fs::path(home) / ".local/share";
  }
  return {};
}

char ProgramDriveLetter() {
  const std::string env = Setting("TRIVIA_PROGRAM_DRIVE");
  if (env.size() == 1 && IsDriveLetter(env[0])) return Upper(env[0]);
  return 'C';
}

bool MapDrive(char letter, const fs::path& folder) {
  if (!IsDriveLetter(letter)) return false;
  std::error_code ec;
  const fs::path absolute = folder.empty() ? fs::path() : fs::absolute(folder, ec);
  if (ec) return false;
  MappedFolders()[static_cast<std::size_t>(Upper(letter) - 'A')] = absolute;
  return true;
}

fs::path DriveFolder(char letter) {
  if (!IsDriveLetter(letter)) return {};
  const char l = Upper(letter);
  if (const fs::path& mapped = MappedFolder(l); !mapped.empty()) return mapped;
  if (l == ProgramDriveLetter()) return fs::current_path();
  const std::string var = std::string("TRIVIA_DRIVE_") + l;
  if (const std::string set = Setting(var.c_str()); !set.empty()) return fs::path(set);
  const fs::path home = DataHome();
  if (home.empty()) {
    static std::array<bool, kLetters> told{};
    if (!std::exchange(told[static_cast<std::size_t>(l - 'A')], true)) {
      std::fprintf(stderr,
                   "Drive %c: has no folder: neither XDG_DATA_HOME nor HOME names one. "
                   "Set one of them, or %s.\n",
                   l, var.c_str());
    }
    return {};
  }
  return home / "quimbaly-trivia" / (std::string("drive-") + static_cast<char>(l - 'A' + 'a'));
}

bool IsOwnDriveFolder(char letter) { return IsDriveLetter(letter) && IsDefaultDriveFolder(letter); }

int DriveTextFolder(std::string_view drive, fs::path& folder) {
  if (drive.empty()) {
    folder = fs::current_path();
    return dos::kOk;
  }
  if (drive.size() != 1 || !IsDriveLetter(drive[0])) return dos::kPathNotFound;
  folder = DriveFolder(drive[0]);
  return folder.empty() ? dos::kPathNotFound : dos::kOk;
}

int ResolveDosName(std::string_view dos_name, fs::path& host_path) {
  const bool on_drive = dos_name.size() >= 2 && dos_name[1] == ':';
  if (on_drive && !IsDriveLetter(dos_name[0])) return dos::kInvalidDrive;
  const std::string_view bare = on_drive ? dos_name.substr(2) : dos_name;
  if (!ValidBareName(bare)) return dos::kPathNotFound;
  const fs::path folder = on_drive ? DriveFolder(dos_name[0]) : fs::path(".");
  if (folder.empty()) return dos::kPathNotFound;  // a drive without a home
  host_path = folder / std::string(bare);
  if (!IsFolder(folder)) {
    // Our own drive folders appear when first written to; until then the disk is just empty.
    // Something else in the folder's place, such as a symlink to an unmounted stick, is a drive
    // without its disk.
    const bool blank = on_drive && IsDefaultDriveFolder(dos_name[0]) && CanBeMade(folder);
    return blank ? dos::kOk : dos::kPathNotFound;
  }
  if (Exists(host_path)) return dos::kOk;
  Report(Op::kList, folder);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (SameNameIgnoringCase(name, bare)) {
      host_path = entry.path();
      break;
    }
  }
  return dos::kOk;
}

int OpenHostFileForReading(const fs::path& path, std::FILE*& file) {
  return OpenRegular(path, O_RDONLY, "rb", file);
}

DosFile::~DosFile() {
  if (file_) std::fclose(file_);
  // An unfinished new file never replaces the old one.
  if (!temp_path_.empty()) RemoveUnfinished(temp_path_);
}

int DosFile::OpenReadWrite(std::string_view dos_name) {
  if (file_) return dos::kAccessDenied;
  fs::path p;
  if (int rc = ResolveDosName(dos_name, p); rc != dos::kOk) return rc;
  if (IsFolder(p)) return dos::kAccessDenied;
  if (!Exists(p)) return IsFolder(p.parent_path()) ? dos::kFileNotFound : dos::kPathNotFound;
  if (WriteProtected(p) || WriteProtected(p.parent_path())) return dos::kAccessDenied;
  fs::path real;
  if (int rc = RealPathInFolder(p, real); rc != dos::kOk) return rc;
  if (int err = Touch(Op::kOpen, real); err != 0) return ErrnoToDos(err);
  if (int rc = OpenRegular(real, O_RDWR | O_NOFOLLOW, "r+b", file_); rc != dos::kOk) return rc;
  path_ = real;
  return dos::kOk;
}

int DosFile::OpenRead(std::string_view dos_name) {
  if (file_) return dos::kAccessDenied;
  fs::path p;
  if (int rc = ResolveDosName(dos_name, p); rc != dos::kOk) return rc;
  if (IsFolder(p)) return dos::kAccessDenied;
  if (!Exists(p)) return dos::kFileNotFound;
  fs::path real;
  if (int rc = RealPathInFolder(p, real); rc != dos::kOk) return rc;
  if (int err = Touch(Op::kOpen, real); err != 0) return ErrnoToDos(err);
  if (int rc = OpenRegular(real, O_RDONLY | O_NOFOLLOW, "rb", file_); rc != dos::kOk) return rc;
  path_ = real;
  return dos::kOk;
}

int DosFile::Create(std::string_view dos_name) {
  if (file_) return dos::kAccessDenied;
  fs::path p;
  if (int rc = ResolveDosName(dos_name, p); rc != dos::kOk) return rc;
  // A missing folder is a missing disk: writing never brings one back (only naming a blank
  // disk makes its folder, through DriveLock), so a removed disk is not re-created half empty.
  const fs::path folder = p.parent_path();
  if (!IsFolder(folder)) return dos::kPathNotFound;
  if (IsFolder(p)) return dos::kAccessDenied;
  if (WriteProtected(folder) || (Exists(p) && WriteProtected(p))) return dos::kAccessDenied;
  std::string temp = (folder / ("." + p.filename().string() + ".XXXXXX")).string();
  if (int err = Touch(Op::kCreate, temp); err != 0) return ErrnoToDos(err);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return ErrnoToDos(errno);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int err = errno;
    ::close(fd);
    RemoveUnfinished(temp);
    return ErrnoToDos(err);
  }
  ::fchmod(fd, 0644);
  path_ = p;
  temp_path_ = temp;
  write_failed_ = false;
  return dos::kOk;
}

int DosFile::Read(void* data, std::size_t n, std::size_t& got) {
  got = 0;
  if (!file_) return dos::kFileNotOpen;
  if (Touch(Op::kRead, path_) != 0) return dos::kDiskReadError;
  got = std::fread(data, 1, n, file_);
  if (got < n && std::ferror(file_)) return dos::kDiskReadError;
  return dos::kOk;
}

int DosFile::Write(const void* data, std::size_t n) {
  if (!file_) return dos::kFileNotOpen;
  const bool injected = Touch(Op::kWrite, temp_path_.empty() ? path_ : temp_path_) != 0;
  if (injected || std::fwrite(data, 1, n, file_) != n) {
    write_failed_ = true;
    return dos::kDiskWriteError;
  }
  return dos::kOk;
}

int DosFile::Size(std::int64_t& size) {
  size = 0;
  if (!file_) return dos::kFileNotOpen;
  struct stat st {};
  if (::fstat(::fileno(file_), &st) != 0) return dos::kDiskReadError;
  size = static_cast<std::int64_t>(st.st_size);
  return dos::kOk;
}

UnsyncedWrites::UnsyncedWrites() { ++g_unsynced_writes; }
UnsyncedWrites::~UnsyncedWrites() { --g_unsynced_writes; }

int DosFile::Close() {
  if (!file_ && !finished_) return dos::kFileNotOpen;
  if (temp_path_.empty()) {
    std::fclose(file_);
    file_ = nullptr;
    return dos::kOk;
  }
  if (int rc = Finish(); rc != dos::kOk) return rc;
  return Replace();
}

int DosFile::Finish() {
  if (!file_ || temp_path_.empty()) return dos::kFileNotOpen;
  bool ok = !write_failed_ && Touch(Op::kFlush, temp_path_) == 0 && std::fflush(file_) == 0 &&
            (g_unsynced_writes > 0 || ::fsync(::fileno(file_)) == 0);
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (!ok) {
    RemoveUnfinished(temp_path_);
    temp_path_.clear();
    return dos::kDiskWriteError;
  }
  finished_ = true;
  return dos::kOk;
}

int DosFile::Replace() {
  if (!finished_) return dos::kFileNotOpen;
  finished_ = false;
  Report(Op::kRename, path_);
  const bool ok =
      Touch(Op::kRename, temp_path_) == 0 && std::rename(temp_path_.c_str(), path_.c_str()) == 0;
  if (!ok) {
    RemoveUnfinished(temp_path_);
    temp_path_.clear();
    return dos::kDiskWriteError;
  }
  temp_path_.clear();
  SyncFolder(path_.parent_path());
  return dos::kOk;
}

int ReadWholeFile(std::string_view dos_name, std::string& data) {
  constexpr std::int64_t kLargest = 64 << 20;  // far beyond any file of the data disk
  constexpr int kNotEnoughMemory = 8;          // DOS: insufficient memory
  data.clear();
  DosFile file;
  if (int rc = file.OpenRead(dos_name); rc != dos::kOk) return rc;
  std::int64_t size = 0;
  if (int rc = file.Size(size); rc != dos::kOk) return rc;
  if (size > kLargest) return kNotEnoughMemory;
  data.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  if (int rc = file.Read(data.data(), data.size(), got); rc != dos::kOk) return rc;
  data.resize(got);
  return file.Close();
}

int WriteWholeFile(std::string_view dos_name, std::string_view data) {
  DosFile file;
  if (int rc = file.Create(dos_name); rc != dos::kOk) return rc;
  if (int rc = file.Write(data.data(), data.size()); rc != dos::kOk) return rc;
  return file.Close();
}

void RemoveUnfinishedFiles(std::string_view drive, const std::vector<std::string>& names) {
  constexpr std::size_t kTempSuffix = 7;  // "." and the six characters mkstemp fills in
  fs::path folder;
  if (DriveTextFolder(drive, folder) != dos::kOk || !IsFolder(folder)) return;
  Report(Op::kList, folder);
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= 1 + kTempSuffix || name[0] != '.' || name[name.size() - kTempSuffix] != '.')
      continue;
    const std::string_view middle = std::string_view(name).substr(1, name.size() - 1 - kTempSuffix);
    for (const std::string& wanted : names) {
      if (SameNameIgnoringCase(middle, wanted)) leftovers.push_back(entry.path());
    }
  }
  for (const fs::path& p : leftovers) RemoveUnfinished(p);
}

int PutFileOnDrive(char letter, std::string_view name, const fs::path& from) {
  std::error_code ec;
  const auto cut = name.find_last_of("/\\");
  const std::string bare(cut == std::string_view::npos ? name : name.substr(cut + 1));
  const fs::path folder = DriveFolder(letter);
  int rc = dos::kOk;
  if (!ValidBareName(bare) || folder.empty()) {
    rc = dos::kPathNotFound;
  } else if (fs::create_directories(folder, ec); ec) {
    rc = ErrnoToDos(ec.value());
  } else {
    // Copied beside its place first (the staged file may be on another file system), then put
    // in place whole; an old file goes only once the new one is there.
    const fs::path dest = folder / bare;
    const fs::path temp = folder / ("." + bare + ".upload");
    if (fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec); !ec) {
      fs::rename(temp, dest, ec);
    }
    if (ec) {
      rc = ErrnoToDos(ec.value());
      fs::remove(temp, ec);
    } else {
      // DOS names match without regard to letter case: CAT1.TRV replaces Cat1.trv.
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string other = entry.path().filename().string();
        if (other != bare && SameNameIgnoringCase(other, bare)) fs::remove(entry.path(), ec);
      }
    }
  }
  fs::remove(from, ec);
  return rc;
}

int RemoveFile(std::string_view dos_name) {
  fs::path p;
  if (int rc = ResolveDosName(dos_name, p); rc != dos::kOk) return rc;
  if (!Exists(p)) return dos::kOk;
  Report(Op::kRemove, p);
  std::error_code ec;
  if (!fs::remove(p, ec)) return ec ? ErrnoToDos(ec.value()) : dos::kOk;
  SyncFolder(p.parent_path());
  return dos::kOk;
}

namespace {
const char* DescribeDosError(int code) {
  switch (code) {
    case dos::kFileNotFound: return "file not found";
    case dos::kPathNotFound: return "path not found";
    case dos::kAccessDenied: return "file access denied";
    case dos::kInvalidDrive: return "invalid drive";
    case dos::kReadPastEof: return "disk read error";
    case dos::kDiskWriteError: return "disk write error";
    case dos::kFileNotOpen: return "file not open";
    case dos::kLockViolation: return "disk in use by another program";
    case dos::kDeviceWriteFault: return "device write fault";
    default: return "file error";
  }
}
}  // namespace

[[noreturn]] void FatalFileError(int code) {
  std::fprintf(stderr, "Runtime error %d: %s.\n", code, DescribeDosError(code));
  Exit(code);
}

namespace file_test {

const char* OpName(Op op) {
  static constexpr std::array<const char*, kOps> kNames = {
      "open", "read", "create", "write", "flush", "rename", "remove", "mkdir", "list", "look"};
  return kNames[static_cast<std::size_t>(op)];
}

int InjectedError(Op op, const fs::path& path) { return Touch(op, path); }

#ifdef TRIVIA_FILE_FAULTS
bool SetFaults(std::string_view plan) {
  Hooks& hooks = TheHooks();
  ReadEnvironmentOnce(hooks);  // a plan set here replaces the environment's
  hooks.counts = {};
  return ParseFaults(plan, hooks.faults);
}

void SetPathObserver(PathObserver observer) { TheHooks().observer = std::move(observer); }
#else
bool SetFaults(std::string_view) { return false; }
void SetPathObserver(PathObserver) {}
#endif

}  // namespace file_test
}  // namespace platform
