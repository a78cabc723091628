#include "content/disk_update.h"

#include <cstddef>
#include <memory>

#include "content/category_files.h"
#include "content/datadisk.h"
#include "content/file_names.h"
#include "platform/files.h"

namespace content {
namespace {

namespace dos = platform::dos;

// Puts back what a file held before a change that did not complete: its old bytes, or no file.
void Restore(const std::string& file, bool existed, const std::string& old_bytes) {
  if (existed) {
    (void)platform::WriteWholeFile(file, old_bytes);
  } else {
    (void)platform::RemoveFile(file);
  }
}

}  // namespace

int FirstFreeSlot(const CategoryList& list) {
  for (int slot = 1; slot <= kCategorySlots; ++slot) {
    if (list.names[static_cast<std::size_t>(slot - 1)].empty()) return slot;
  }
  return 0;
}

int DiskUpdate::Begin(std::string_view drive, bool make_folder) {
  drive_ = std::string(drive);
  staged_.clear();
  named_ = false;
  list = {};
  disk_name.clear();
  list_status = name_status = dos::kFileNotFound;
  if (int rc = lock_.Acquire(drive, make_folder); rc != dos::kOk) return rc;
  // Under the lock nobody is writing: a new file still lying about is what a program killed in
  // the middle of a save left, and it would stay on the disk for good.
  std::vector<std::string> names = {std::string(kCategoryListFile), std::string(kDiskNameFile)};
  for (int slot = 1; slot <= kCategorySlots; ++slot)
    names.push_back(CategoryFileName("", static_cast<char>('0' + slot)));
  platform::RemoveUnfinishedFiles(drive, names);

  std::string bytes;
  list_status = platform::ReadWholeFile(OnDrive(drive, kCategoryListFile), bytes);
  if (list_status == dos::kOk) list = ParseCategoryList(bytes);
  name_status = platform::ReadWholeFile(OnDrive(drive, kDiskNameFile), bytes);
  if (name_status == dos::kOk) disk_name = FirstTextLine(bytes, kDiskNameMax);
  return dos::kOk;
}

bool DiskUpdate::IsDisk(std::string_view expected_name) const {
  return lock_.held() && list_status == dos::kOk && name_status == dos::kOk &&
         disk_name == expected_name;
}

void DiskUpdate::PutCategory(int slot, const CategoryRecord& category) {
  staged_.push_back(
      {CategoryFileName(drive_, static_cast<char>('0' + slot)), CategoryFileBytes(category)});
}

void DiskUpdate::NameDisk(std::string_view name) {
  named_ = true;
  new_name_ = std::string(name);
  list = {};
}

int DiskUpdate::Commit() {
  if (!lock_.held()) return dos::kFileNotOpen;
  std::vector<Staged> files = staged_;
  if (named_) files.push_back({OnDrive(drive_, kDiskNameFile), DiskNameBytes(new_name_)});
  files.push_back({OnDrive(drive_, kCategoryListFile), CategoryListBytes(list)});

  // What each file held, to put it back should a later file fail to go in place.
  std::vector<bool> existed(files.size());
  std::vector<std::string> old_bytes(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const int rc = platform::ReadWholeFile(files[i].file, old_bytes[i]);
    if (rc != dos::kOk && rc != dos::kFileNotFound) return rc;
    existed[i] = rc == dos::kOk;
  }

  // Every new file whole on the disk before any old one is touched: a full disk, a missing inode
  // or a write-protected disk fails here and changes nothing.
  std::vector<std::unique_ptr<platform::DosFile>> written;
  for (const Staged& f : files) {
    auto file = std::make_unique<platform::DosFile>();
    if (int rc = file->Create(f.file); rc != dos::kOk) return rc;
    if (int rc = file->Write(f.bytes.data(), f.bytes.size()); rc != dos::kOk) return rc;
    if (int rc = file->Finish(); rc != dos::kOk) return rc;
    written.push_back(std::move(file));
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (int rc = written[i]->Replace(); rc != dos::kOk) {
      for (std::size_t j = i; j-- > 0;) Restore(files[j].file, existed[j], old_bytes[j]);
      return rc;
    }
  }
  if (named_) disk_name = new_name_;
  list_status = name_status = dos::kOk;
  staged_.clear();
  named_ = false;
  return dos::kOk;
}

}  // namespace content
