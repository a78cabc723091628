// A change of a data disk as one transaction on the disk as it is at that moment.
//
// Begin locks the drive's folder (every program and tool that writes a disk takes the same lock)
// and reads the category list and disk name again, so a save never writes back a list that was
// read before another program changed the disk, and the caller can check that the disk is still
// the one the user chose. The caller then makes its change on that fresh list and stages files;
// Commit writes every new file whole under a temporary name first, and only when all are on the
// disk puts them in place: category files, then the disk name, then the list. Any failure leaves
// the old files and list; a list never names a file that was not written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/records.h"
#include "platform/drive_lock.h"

namespace content {

// The lowest slot 1..6 whose name is empty; 0 when every slot is used. A name of blanks is a
// name: the menus and the game show such a slot as used, so a save must not take it.
int FirstFreeSlot(const CategoryList& list);

class DiskUpdate {
 public:
  // Locks the drive and reads the disk. Returns the DOS code of the lock: kPathNotFound for a
  // disk folder that is not there (a removed disk), kLockViolation when another program keeps
  // the disk. make_folder is for naming a blank disk, the one change that may make its folder.
  [[nodiscard]] int Begin(std::string_view drive, bool make_folder = false);

  // The disk as Begin found it. list_status is the DOS code of reading CATEGORY.TRV (2: a blank
  // disk), name_status that of DISKNAME.TRV; list and disk_name are empty when not read.
  int list_status = 0;
  int name_status = 0;
  CategoryList list;
  std::string disk_name;

  // True when the disk holds a list and the disk name expected (the name read when the user
  // accepted the disk).
  bool IsDisk(std::string_view expected_name) const;

  // Stages a category file for slot 1..6: its count text and questions 1..N as in memory.
  void PutCategory(int slot, const CategoryRecord& category);
  // Stages a name for a blank disk: DISKNAME.TRV, and six free slots in the list.
  void NameDisk(std::string_view name);

  // Writes what was staged and the list, as one change; returns the DOS code (0 when all of it
  // is on the disk). The lock is held until the object goes.
  [[nodiscard]] int Commit();

 private:
  struct Staged {
    std::string file;
    std::string bytes;
  };
  std::string drive_;
  platform::DriveLock lock_;
  std::vector<Staged> staged_;
  bool named_ = false;
  std::string new_name_;
};

}  // namespace content
