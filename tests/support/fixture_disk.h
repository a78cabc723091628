// Scratch program disks for scripted runs of the game, with small categories of our own in place
// of the sample ones, and the screens a run waited on read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace testing_support {

// A category file of five questions "<tag> question <n>", each answered "Answer 1" to "Answer 4".
std::string FiveQuestionCategory(const std::string& tag, const std::string& count_text = " 5");
// A category file of three questions "<tag> question <n>", whose first answer "Right" is the
// correct one.
std::string RightFirstCategory(const std::string& tag);

// A copy of the built program disk in dir that names data drive A and holds no categories.
void ProgramDiskWithoutCategories(const std::filesystem::path& dir);
// A program disk for whole games: Alpha, Beta, Gamma and Delta in slots 1 to 4, their files made
// by `category` from the tags "1" to "4"; slots 5 and 6 empty.
void FourCategoryProgramDisk(const std::filesystem::path& dir,
                             const std::function<std::string(const std::string& tag)>& category);

// The pictures in the folder, in name order.
std::vector<std::vector<std::uint8_t>> ReadScreens(const std::filesystem::path& folder);

// Runs the program in dir with the keys, the screen of every wait for a key saved in dir/shots
// (emptied first) and read back into screens.
RunResult RunTakingScreens(const std::string& program, const std::filesystem::path& dir,
                           const std::string& keys, std::map<std::string, std::string> env,
                           std::vector<std::vector<std::uint8_t>>& screens);

// The index of the first full screen from `from` on that passes the test, or -1.
int FindScreen(const std::vector<std::vector<std::uint8_t>>& screens,
               const std::function<bool(const std::vector<std::uint8_t>&)>& test, int from = 0);

}  // namespace testing_support
