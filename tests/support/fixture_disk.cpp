/*
 * Builds scratch program disks with known categories and reads back the screens a run saved. The
 * disk makers copy the built disk into a folder and then replace or delete its category files, so
 * the text makers supply the only questions on it. RunTakingScreens runs a program there and hands
 * its pictures to ReadScreens; FindScreen searches the result.
 */
#include "tests/support/fixture_disk.h"

#include <algorithm>

#include "platform/video.h"

namespace testing_support {
namespace fs = std::filesystem;

std::string FiveQuestionCategory(const std::string& tag, const std::string& count_text) {
  // The count line is written as given and not checked against the five questions below, so a test
  // can make the two disagree.
  std::string text = count_text + "\r\n";
  for (int q = 1; q <= 5; ++q) {
    text += tag + " question " + std::to_string(q) + "\r\n";
    for (int a = 1; a <= 4; ++a) text += "Answer " + std::to_string(a) + "\r\n";
  }
  return text;
}

std::string RightFirstCategory(const std::string& tag) {
  std::string text = " 3\r\n";
  for (int q = 1; q <= 3; ++q) {
    text += tag + " question " + std::to_string(q) + "\r\n";
    text += "Right\r\nWrong one\r\nWrong two\r\nWrong three\r\n";
  }
  return text;
}

void ProgramDiskWithoutCategories(const fs::path& dir) {
  CopyProgramDisk(dir);
  WriteFile(dir / "datadisk", "A\r\n");
  // Removing a file that does not exist is no error, so a copy that lacks some of these files
  // passes too.
  fs::remove(dir / "CATEGORY.TRV");
  for (int i = 1; i <= 6; ++i) fs::remove(dir / ("Cat" + std::to_string(i) + ".trv"));
}

void FourCategoryProgramDisk(const fs::path& dir,
                             const std::function<std::string(const std::string& tag)>& category) {
  ProgramDiskWithoutCategories(dir);
  WriteFile(dir / "CATEGORY.TRV", "Alpha\r\nBeta\r\nGamma\r\nDelta\r\n\r\n\r\n");
  for (const char* n : {"1", "2", "3", "4"})
    WriteFile(dir / (std::string("Cat") + n + ".trv"), category(n));
}

std::vector<std::vector<std::uint8_t>> ReadScreens(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes an index into the result follow the file
  // names.
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::uint8_t>> screens;
  for (const auto& f : files) screens.push_back(ReadScreenPicture(f));
  return screens;
}

RunResult RunTakingScreens(const std::string& program, const fs::path& dir, const std::string& keys,
                           std::map<std::string, std::string> env,
                           std::vector<std::vector<std::uint8_t>>& screens) {
  const fs::path shots = dir / "shots";
  fs::remove_all(shots);
  fs::create_directories(shots);
  // An entry for TRIVIA_SCREENS already in env is kept, as emplace does not overwrite.
  env.emplace("TRIVIA_SCREENS", shots.string());
  const RunResult r = RunScripted(program, dir, keys, env);
  screens = ReadScreens(shots);
  return r;
}

int FindScreen(const std::vector<std::vector<std::uint8_t>>& screens,
               const std::function<bool(const std::vector<std::uint8_t>&)>& test, int from) {
  constexpr std::size_t kFull =
      static_cast<std::size_t>(platform::kScreenWidth * platform::kScreenHeight);
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < screens.size(); ++i) {
    // A picture that could not be read is empty and is skipped here, so the test may index any
    // pixel of a full screen.
    if (screens[i].size() == kFull && test(screens[i])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace testing_support
