/*
 * Gives a fuzz target a private folder tree and the means to fill it and to check paths against
 * it. The first call of Disk builds the tree, enters its program folder and sets the drive
 * variables, so it has to come before code that depends on them. Later calls return the same
 * folders.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace fuzzing {
namespace fs = std::filesystem;
namespace {

void RemoveScratch() {
  std::error_code ec;
  // Steps out of the tree before deleting it; errors land in ec, so cleanup at exit does not
  // throw.
  fs::current_path(Disk().root.parent_path(), ec);
  fs::remove_all(Disk().root, ec);
}

ScratchDisk MakeDisk() {
  // A folder in memory when there is one: the targets write a file for every input.
  std::error_code ec;
  fs::path base =
      fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::random_device random;
  ScratchDisk disk;
  // A name already taken yields false and another number is drawn, so parallel processes keep
  // separate roots.
  do {
    disk.root = base / ("trivia-fuzz-" + std::to_string(random()));
  } while (!fs::create_directory(disk.root, ec));
  disk.program = disk.root / "disk";
  disk.drive_a = disk.root / "a";
  disk.data_home = disk.root / "xdg";
  fs::create_directories(disk.program);
  fs::create_directories(disk.drive_a);
  fs::current_path(disk.program);
  ::setenv("TRIVIA_DRIVE_A", disk.drive_a.c_str(), 1);
  ::setenv("XDG_DATA_HOME", disk.data_home.c_str(), 1);
  ::unsetenv("TRIVIA_PROGRAM_DRIVE");
  // Clears inherited mappings, which could point a drive outside the root.
  for (char letter = 'B'; letter <= 'Z'; ++letter) {
    ::unsetenv((std::string("TRIVIA_DRIVE_") + letter).c_str());
  }
  return disk;
}

}  // namespace

const ScratchDisk& Disk() {
  // Never destroyed: the folders are removed at exit, after every static is gone.
  static const ScratchDisk* disk = [] {
    auto* made = new ScratchDisk(MakeDisk());
    std::atexit(RemoveScratch);
    return made;
  }();
  return *disk;
}

void PutFile(const fs::path& path, std::string_view bytes) {
  // Truncating keeps the tail of a longer earlier input out of this one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("the input can be written to the scratch disk", __FILE__, __LINE__);
}

bool InsideScratch(const fs::path& path) {
  const fs::path normal = fs::absolute(path).lexically_normal();
  // Purely lexical: root/disk/../a/X becomes a/X, inside; root/../X becomes ../X, outside.
  const fs::path relative = normal.lexically_relative(Disk().root);
  return !relative.empty() && *relative.begin() != "..";
}

void Fail(const char* check, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, check);
  // Abort skips the atexit cleanup, so the scratch folders remain after a failed check.
  std::abort();
}

}  // namespace fuzzing
