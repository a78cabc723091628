// DISKNAME.TRV, read with the category list beside it: a name within its limit, and a fresh disk
// named with it reads back the same name and an empty list.
#include <cstdint>

#include "content/category_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::ScratchDisk& disk = fuzzing::Disk();
  fuzzing::PutFile(disk.drive_a / "CATEGORY.TRV", "Birds\r\n\r\nTrees\r\n\r\n\r\n\r\n");
  fuzzing::PutFile(disk.drive_a / "DISKNAME.TRV", fuzzing::Bytes(data, size));

  content::CategoryList list;
  std::string name;
  FUZZ_CHECK(content::ReadCategoryList("A", list, name) == 0);
  FUZZ_CHECK(name.size() <= content::kDiskNameMax);
  FUZZ_CHECK(name.find_first_of("\r\x1a") == std::string::npos);
  FUZZ_CHECK(list.names[0] == "Birds" && list.names[2] == "Trees");

  content::PrepareFreshDisk("A", name, list);
  content::CategoryList fresh;
  std::string again;
  FUZZ_CHECK(content::ReadCategoryList("A", fresh, again) == 0);
  FUZZ_CHECK(again == name);
  FUZZ_CHECK(fresh == content::CategoryList{});
  return 0;
}
