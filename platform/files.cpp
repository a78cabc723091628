#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/program.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMaxDosName = 255;  // longest name a DOS string can hold

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool ValidBareName(std::string_view name) {
  if (name.empty() || name.size() > kMaxDosName || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c == '/' || c == '\\' || c == ':' || c == '\0'; });
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

// A folder without any write permission bit counts as a write-protected disk, and a file without
// one as a read-only file, also for root, who may write either anyway.
bool WriteProtected(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int ErrnoToDos(int err) {
  switch (err) {
    case ENOENT:
      return dos::kFileNotFound;
    case ENOTDIR:
      return dos::kPathNotFound;
    case ENOSPC:
    case EIO:
    case EDQUOT:
      return dos::kDiskWriteError;
    default:
      return dos::kAccessDenied;
  }
}

// True when the folder of a drive is one of ours, made on first write.
bool IsDefaultDriveFolder(char letter) {
  if (Upper(letter) == ProgramDriveLetter()) return false;
  const std::string var = std::string("TRIVIA_DRIVE_") + Upper(letter);
  const char* set = std::getenv(var.c_str());
  return !(set && *set);
}

}  // namespace

fs::path DataHome() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share";
  return fs::temp_directory_path();
}

char ProgramDriveLetter() {
  const char* env = std::getenv("TRIVIA_PROGRAM_DRIVE");
  if (env && IsDriveLetter(env[0]) && env[1] == '\0') return Upper(env[0]);
  return 'C';
}

fs::path DriveFolder(char letter) {
  if (!IsDriveLetter(letter)) return {};
  const char l = Upper(letter);
  if (l == ProgramDriveLetter()) return fs::current_path();
  const std::string var = std::string("TRIVIA_DRIVE_") + l;
  if (const char* set = std::getenv(var.c_str()); set && *set) return fs::path(set);
  return DataHome() / "quimbaly-trivia" / (std::string("drive-") + static_cast<char>(l - 'A' + 'a'));
}

int ResolveDosName(std::string_view dos_name, fs::path& host_path) {
  std::string_view bare = dos_name;
  fs::path folder = ".";
  if (dos_name.size() >= 2 && dos_name[1] == ':') {
    if (!IsDriveLetter(dos_name[0])) return dos::kInvalidDrive;
    folder = DriveFolder(dos_name[0]);
    bare = dos_name.substr(2);
  }
  if (!ValidBareName(bare)) return dos::kPathNotFound;
  std::error_code ec;
  const bool folder_exists = fs::is_directory(folder, ec);
  host_path = folder / std::string(bare);
  if (!folder_exists) {
    // Our own drive folders appear when first written to; until then the disk is just empty.
    return (dos_name.size() >= 2 && dos_name[1] == ':' && IsDefaultDriveFolder(dos_name[0]))
               ? dos::kOk
               : dos::kPathNotFound;
  }
  if (fs::exists(host_path, ec)) return dos::kOk;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (SameNameIgnoringCase(name, bare)) {
      host_path = entry.path();
      break;
    }
  }
  return dos::kOk;
}

DosFile::~DosFile() {
  if (file_) std::fclose(file_);
  if (!temp_path_.empty()) {
    std::error_code ec;
    fs::remove(temp_path_, ec);  // an unfinished new file never replaces the old one
  }
}

int DosFile::OpenReadWrite(std::string_view dos_name) {
  if (file_) return dos::kAccessDenied;
  fs::path p;
  if (int rc = ResolveDosName(dos_name, p); rc != dos::kOk) return rc;
  std::error_code ec;
  if (fs::is_directory(p, ec)) return dos::kAccessDenied;
  if (!fs::exists(p, ec)) return fs::is_directory(p.parent_path(), ec) ? dos::kFileNotFound : dos::kPathNotFound;
  if (WriteProtected(p) || WriteProtected(p.parent_path())) return dos::kAccessDenied;
  file_ = std::fopen(p.c_str(), "r+b");
  if (!file_) return ErrnoToDos(errno);
  path_ = p;
  return dos::kOk;
}

int DosFile::OpenRead(std::string_view dos_name) {
  if (file_) return dos::kAccessDenied;
  fs::path p;
  if (int rc = ResolveDosName(dos_name, p); rc != dos::kOk) return rc;
  std::error_code ec;
  if (fs::is_directory(p, ec)) return dos::kAccessDenied;
  if (!fs::exists(p, ec)) return dos::kFileNotFound;
  file_ = std::fopen(p.c_str(), "rb");
  if (!file_) return ErrnoToDos(errno);
  path_ = p;
  return dos::kOk;
}

int DosFile::Create(std::string_view dos_name) {
  if (file_) return dos::kAccessDenied;
  fs::path p;
  if (int rc = ResolveDosName(dos_name, p); rc != dos::kOk) return rc;
  std::error_code ec;
  const fs::path folder = p.parent_path();
  if (!fs::is_directory(folder, ec)) {
    if (!fs::create_directories(folder, ec)) return dos::kPathNotFound;
  }
  if (fs::is_directory(p, ec)) return dos::kAccessDenied;
  if (WriteProtected(folder) || (fs::exists(p, ec) && WriteProtected(p))) return dos::kAccessDenied;
  std::string temp = (folder / ("." + p.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return ErrnoToDos(errno);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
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
  got = std::fread(data, 1, n, file_);
  if (got < n && std::ferror(file_)) return dos::kDiskReadError;
  return dos::kOk;
}

int DosFile::Write(const void* data, std::size_t n) {
  if (!file_) return dos::kFileNotOpen;
  if (std::fwrite(data, 1, n, file_) != n) {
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

int DosFile::Close() {
  if (!file_) return dos::kFileNotOpen;
  int rc = dos::kOk;
  if (!temp_path_.empty()) {
    bool ok = !write_failed_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (ok && std::rename(temp_path_.c_str(), path_.c_str()) == 0) {
      temp_path_.clear();
    } else {
      std::error_code ec;
      fs::remove(temp_path_, ec);
      temp_path_.clear();
      rc = dos::kDiskWriteError;
    }
  } else {
    std::fclose(file_);
    file_ = nullptr;
  }
  return rc;
}

int ReadWholeFile(std::string_view dos_name, std::string& data) {
  constexpr std::int64_t kLargest = 64 << 20;  // far beyond any file of the data disk
  constexpr int kNotEnoughMemory = 8;           // DOS: insufficient memory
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
    case dos::kDeviceWriteFault: return "device write fault";
    default: return "file error";
  }
}
}  // namespace

[[noreturn]] void FatalFileError(int code) {
  std::fprintf(stderr, "Runtime error %d: %s.\n", code, DescribeDosError(code));
  Exit(code);
}

}  // namespace platform
