// CATEGORY.TRV as the editor and the game read it: six names within their limit, the same for
// both readers, and a list written back reads back the same.
#include <cstdint>

#include "content/category_files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool IsField(const std::string& text, std::size_t max) {
  return text.size() <= max && text.find('\r') == std::string::npos &&
         text.find('\x1a') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::ScratchDisk& disk = fuzzing::Disk();
  fuzzing::PutFile(disk.drive_a / "CATEGORY.TRV", fuzzing::Bytes(data, size));
  fuzzing::PutFile(disk.drive_a / "DISKNAME.TRV", "Quiz\r\n");

  content::CategoryList list;
  std::string name;
  FUZZ_CHECK(content::ReadCategoryList("A", list, name) == 0);
  FUZZ_CHECK(name == "Quiz");
  for (const std::string& slot : list.names) FUZZ_CHECK(IsField(slot, content::kCategoryNameMax));

  content::CategoryList game;
  FUZZ_CHECK(content::ReadGameCategoryList("A", game));
  FUZZ_CHECK(game == list);

  FUZZ_CHECK(content::WriteCategoryList("A", list) == 0);
  content::CategoryList again;
  FUZZ_CHECK(content::ReadCategoryList("A", again, name) == 0);
  FUZZ_CHECK(again == list);
  return 0;
}
