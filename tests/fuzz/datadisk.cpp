// `datadisk` as all three programs read it: a line within its limit that writes back as itself,
// and whatever the line says, the files named with it as drive text stay in the mapped folders.
#include "content/datadisk.h"

#include <cstdint>
#include <filesystem>

#include "content/category_files.h"
#include "content/file_names.h"
#include "platform/files.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/primitives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::ScratchDisk& disk = fuzzing::Disk();
  fuzzing::PutFile(disk.program / "datadisk", fuzzing::Bytes(data, size));

  std::string line;
  FUZZ_CHECK(content::ReadDataDiskLine(line) == 0);
  FUZZ_CHECK(line.size() <= content::kDriveTextMax);
  FUZZ_CHECK(line.find_first_of("\r\x1a") == std::string::npos);
  FUZZ_CHECK(content::WriteDataDiskLine(line) == 0);
  std::string again;
  FUZZ_CHECK(content::ReadDataDiskLine(again) == 0 && again == line);

  bool escaped = false;
  platform::file_test::SetPathObserver(
      [&](platform::file_test::Op, const std::filesystem::path& path) {
        if (!fuzzing::InsideScratch(path)) escaped = true;
      });
  // What the editor and the game do with the drive text: look for the program disk marker, name
  // a fresh disk, read its list, save and load a category. A drive text that names no drive
  // fails the first write and every read after it, without ending the program.
  (void)toolkit::FileExists(content::OnDrive(line, "Trivia.exe"));
  content::CategoryList list;
  list.names[0] = "Birds";
  std::string name;
  const std::string file = content::CategoryFileName(line, '1');
  content::CategoryRecord category;
  category.count_text = content::QuestionCountText(1);
  category.questions[0].question = "Which bird?";
  if (content::WriteCategoryList(line, list) == 0) {
    FUZZ_CHECK(fuzzing::ExitCodeOf([&] { content::PrepareFreshDisk(line, "Quiz", list); }) == -1);
    FUZZ_CHECK(content::ReadCategoryList(line, list, name) == 0 && name == "Quiz");
    FUZZ_CHECK(content::TrySaveCategory(file, category) == 0);
    content::CategoryRecord loaded;
    FUZZ_CHECK(fuzzing::ExitCodeOf([&] { content::LoadCategory(file, loaded); }) == -1);
    FUZZ_CHECK(loaded == category);
  } else {
    FUZZ_CHECK(content::ReadCategoryList(line, list, name) != 0);
    FUZZ_CHECK(content::TrySaveCategory(file, category) != 0);
  }
  platform::file_test::SetPathObserver(nullptr);
  FUZZ_CHECK(!escaped);
  return 0;
}
