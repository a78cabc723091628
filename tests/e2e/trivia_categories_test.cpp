// Scripted runs of the game's category selection: the program disk's list, disk changes to the
// data drive (dir/drive-a) and back, failed list reads, empty slots, refused and missing files.
// Scripts end with "<Esc>3": Esc ends the game at the space-bar prompt (or only beeps at the main
// menu), and "3" quits from the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fixture_disk.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Screen = std::vector<std::uint8_t>;

// The list line of a slot, as the category box shows it.
bool Listed(const Screen& s, int slot, const std::string& name) {
  return TextAt(s, 92, 94 + 10 * (slot - 1), std::to_string(slot) + ". " + name, 3);
}
bool NotListed(const Screen& s, int slot) {
  const int y = 94 + 10 * (slot - 1);
  return AreaIs(s, 92, y, 200, y + 7, 0);
}

// Board category label k (1 top left, 2 top right, 3 lower right, 4 lower left).
bool Label(const Screen& s, int k, std::string_view name) {
  static constexpr int kX[5] = {0, 33, 193, 193, 33};
  static constexpr int kY[5] = {0, 35, 35, 50, 50};
  return TextAt(s, kX[k], kY[k], name, 0);
}

bool ListScreen(const Screen& s) {
  return TextAt(s, 71, 72, "Select Four Categories", 3) &&
         TextAt(s, 92, 154, "7. CHANGE DISK", 3) &&
         TextAt(s, 70, 176, "Press number to choose.", 3);
}

bool DiskPrompt(const Screen& s, const char* what, const char* drive, bool any_key) {
  return TextAt(s, 91, 78, what, 3) && TextAt(s, 91, 88, std::string("drive ") + drive + ".", 3) &&
         TextAt(s, 91, 108, "  Press any key.", 3) == any_key;
}

class TriviaCategories : public ::testing::Test {
 protected:
  void SetUp() override {
    // Our own small categories in place of the sample ones.
    ProgramDiskWithoutCategories(dir_.path());
    fs::create_directories(dir_ / "drive-a");
  }

  // Writes a disk's list and a category file for every name.
  static void Disk(const fs::path& folder, const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
      list += names[i] + "\r\n";
      if (!names[i].empty())
        WriteFile(folder / ("Cat" + std::to_string(i + 1) + ".trv"),
                  FiveQuestionCategory(names[i]));
    }
    WriteFile(folder / "CATEGORY.TRV", list);
  }

  int Run(const std::string& keys, std::map<std::string, std::string> env = {}) {
    env.emplace("TRIVIA_SOUND_LOG", (dir_ / "sound.log").string());
    const RunResult r = RunTakingScreens("trivia", dir_.path(), keys, env, screens_);
    stderr_ = r.stderr_text;
    return r.exit_code;
  }

  int Find(const std::function<bool(const Screen&)>& test, int from = 0) const {
    return FindScreen(screens_, test, from);
  }
  const Screen& At(int i) const { return screens_.at(static_cast<std::size_t>(i)); }

  // The error beeps in the sound log: 200 Hz for 40 ms each.
  int Beeps() const {
    std::istringstream log(ReadFile(dir_ / "sound.log"));
    long t = 0, hz = 0, start = -1;
    int beeps = 0;
    while (log >> t >> hz) {
      if (hz == 200) start = t;
      if (hz == 0 && start >= 0 && t - start == 40) ++beeps;
      if (hz != 200) start = -1;
    }
    return beeps;
  }

  ScratchDir dir_;
  std::vector<Screen> screens_;
  std::string stderr_;
};

TEST_F(TriviaCategories, FourFromTheProgramDiskInTheOrderChosen) {
  Disk(dir_.path(), {"Alpha", "Beta", "Gamma", "Delta", "Eps"});
  ASSERT_EQ(Run("11bob<Enter>4321<Esc>3"), 0);
  const int first = Find(ListScreen);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(Listed(At(first), 1, "Alpha"));
  EXPECT_TRUE(Listed(At(first), 5, "Eps"));
  EXPECT_TRUE(NotListed(At(first), 6));
  // At the wait for the fourth choice: three labels filled, their slots gone from the list.
  const Screen& fourth = At(first + 3);
  ASSERT_TRUE(ListScreen(fourth));
  EXPECT_TRUE(Label(fourth, 1, "Delta"));
  EXPECT_TRUE(Label(fourth, 2, "Gamma"));
  EXPECT_TRUE(Label(fourth, 3, "Beta"));
  EXPECT_TRUE(NotListed(fourth, 4) && NotListed(fourth, 3) && NotListed(fourth, 2));
  EXPECT_TRUE(Listed(fourth, 1, "Alpha") && Listed(fourth, 5, "Eps"));
  // After the fourth the box goes and the game starts on the board with all four labels.
  const int after = first + 4;
  ASSERT_LT(after, static_cast<int>(screens_.size()));
  EXPECT_FALSE(ListScreen(At(after)));
  if (!TextAt(At(after), 90, 56, "1  Play Game", 3)) {  // the game's first wait, not the menu
    EXPECT_TRUE(Label(At(after), 4, "Alpha"));
    EXPECT_TRUE(Label(At(after), 1, "Delta"));
  }
}

TEST_F(TriviaCategories, EmptyOrChosenSlotsAndOtherKeysChangeNothing) {
  Disk(dir_.path(), {"Alpha", "", "Gamma", "Delta", "Eps"});
  ASSERT_EQ(Run("11bob<Enter>1"
                "2"
                "1"
                "9x<F1>"
                "345<Esc>3"),
            0);
  const int first = Find(ListScreen);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(NotListed(At(first), 2));
  // The screens at the waits after "2", "1" (chosen), "9", "x" and F1 equal the one before them.
  for (int i = first + 2; i <= first + 6; ++i) EXPECT_EQ(At(i), At(first + 1)) << i;
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(TriviaCategories, DiskChangeToTheDataDriveAndBackChoosesOneCategoryTwice) {
  Disk(dir_.path(), {"Alpha", "Beta"});
  Disk(dir_ / "drive-a", {"Gamma", "", "Delta"});
  ASSERT_EQ(Run("11bob<Enter>1"
                "7 3"
                "7<Enter>1"
                "2<Esc>3"),
            0);
  const int data_prompt =
      Find([](const Screen& s) { return DiskPrompt(s, "Put data disk in", "A", true); });
  ASSERT_GE(data_prompt, 0);
  // The data disk's list: its own names only, the program disk's chosen one not among them.
  const Screen& data_list = At(data_prompt + 1);
  ASSERT_TRUE(ListScreen(data_list));
  EXPECT_TRUE(Listed(data_list, 1, "Gamma") && NotListed(data_list, 2) &&
              Listed(data_list, 3, "Delta"));
  EXPECT_TRUE(Label(data_list, 1, "Alpha"));
  const int program_prompt = Find(
      [](const Screen& s) { return DiskPrompt(s, "Put program disk in", "C", true); }, data_prompt);
  ASSERT_EQ(program_prompt, data_prompt + 3);  // after "3" chose Delta
  // Back on the program disk, Alpha (chosen before) is offered again, and chosen a second time.
  const Screen& program_list = At(program_prompt + 1);
  EXPECT_TRUE(Listed(program_list, 1, "Alpha") && Listed(program_list, 2, "Beta"));
  EXPECT_TRUE(Label(program_list, 2, "Delta"));
  const Screen& last_wait = At(program_prompt + 2);
  EXPECT_TRUE(Label(last_wait, 1, "Alpha") && Label(last_wait, 2, "Delta") &&
              Label(last_wait, 3, "Alpha"));
  EXPECT_TRUE(NotListed(last_wait, 1) && Listed(last_wait, 2, "Beta"));
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(TriviaCategories, FailedDataListBeepsAndTheProgramDiskIsReadAgain) {
  Disk(dir_.path(), {"Alpha", "Beta", "Gamma", "Delta"});  // nothing on drive A
  ASSERT_EQ(Run("11bob<Enter>2"
                "7"
                " "
                " "
                "134<Esc>3"),
            0);
  const int data_prompt =
      Find([](const Screen& s) { return DiskPrompt(s, "Put data disk in", "A", true); });
  ASSERT_GE(data_prompt, 0);
  EXPECT_TRUE(DiskPrompt(At(data_prompt + 1), "Put program disk in", "C", true));
  const Screen& again = At(data_prompt + 2);
  ASSERT_TRUE(ListScreen(again));
  // A fresh list: Beta, chosen before the change, is offered again.
  EXPECT_TRUE(Listed(again, 2, "Beta") && Label(again, 1, "Beta"));
  EXPECT_EQ(Beeps(), 1);
}

// The data drive's default folder a symlink to a stick that is not mounted: a missing disk, as
// above, and nothing is made on the way.
TEST_F(TriviaCategories, AnUnmountedDataDriveIsAMissingDisk) {
  Disk(dir_.path(), {"Alpha", "Beta", "Gamma", "Delta"});
  fs::create_directories(dir_ / "xdg" / "quimbaly-trivia");
  fs::create_directory_symlink(dir_ / "media" / "stick",
                               dir_ / "xdg" / "quimbaly-trivia" / "drive-a");
  ASSERT_EQ(Run("11bob<Enter>2"
                "7"
                " "
                " "
                "134<Esc>3",
                {{"TRIVIA_DRIVE_A", ""}}),
            0)
      << stderr_;
  const int data_prompt =
      Find([](const Screen& s) { return DiskPrompt(s, "Put data disk in", "A", true); });
  ASSERT_GE(data_prompt, 0);
  EXPECT_TRUE(DiskPrompt(At(data_prompt + 1), "Put program disk in", "C", true));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "media"));
}

TEST_F(TriviaCategories, OneDriveForBothAsksForTheDataDiskOnThatDrive) {
  // Program and data disk share drive A: the player is asked to put the data disk into A.
  Disk(dir_.path(), {"Alpha", "Beta", "Gamma", "Delta"});
  ASSERT_EQ(Run("11bob<Enter>7 1234<Esc>3", {{"TRIVIA_PROGRAM_DRIVE", "A"}}), 0);
  EXPECT_GE(Find([](const Screen& s) { return DiskPrompt(s, "Put data disk in", "A", true); }), 0);
  // The game ended with the program disk in the drive: no request for it.
  EXPECT_EQ(Find([](const Screen& s) { return TextAt(s, 91, 78, "Put program disk in", 3); }), -1);
}

TEST_F(TriviaCategories, EscAtTheDiskPromptsReturnsToTheMainMenu) {
  Disk(dir_.path(), {"Alpha", "Beta", "Gamma", "Delta"});
  EXPECT_EQ(Run("11bob<Enter>1"
                "7<Esc>3"),
            0);
  EXPECT_EQ(Run("11bob<Enter>1"
                "7 <Esc>3"),
            0);  // at the program disk prompt after a failed read
}

TEST_F(TriviaCategories, ListMissingAtTheStartReturnsToTheMainMenuSilently) {
  ASSERT_EQ(Run("11bob<Enter>3"), 0);
  EXPECT_EQ(Find(ListScreen), -1);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(TriviaCategories, ACategoryWithoutQuestionsIsRefusedWithABeep) {
  Disk(dir_.path(), {"Void", "Alpha", "Beta", "Gamma", "Delta"});
  WriteFile(dir_ / "Cat1.trv", FiveQuestionCategory("Void", " 0"));
  ASSERT_EQ(Run("11bob<Enter>1"
                "2345<Esc>3"),
            0);
  const int first = Find(ListScreen);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(Listed(At(first), 1, "Void"));
  // Refused: gone from the list, no label filled, and the next choice is board category 1.
  EXPECT_TRUE(NotListed(At(first + 1), 1));
  EXPECT_TRUE(AreaIs(At(first + 1), 32, 32, 129, 43, 3));
  EXPECT_TRUE(Label(At(first + 2), 1, "Alpha"));
  EXPECT_GE(Beeps(), 1);
}

TEST_F(TriviaCategories, AMissingCategoryFileEndsTheProgramWithItsErrorNumber) {
  Disk(dir_.path(), {"Alpha", "Beta"});
  fs::remove(dir_ / "Cat2.trv");
  EXPECT_EQ(Run("11bob<Enter>12"), 2);
  EXPECT_NE(stderr_.find('2'), std::string::npos);
  // The same on the data drive.
  Disk(dir_.path(), {"Alpha", "Beta"});
  Disk(dir_ / "drive-a", {"Gamma"});
  fs::remove(dir_ / "drive-a" / "Cat1.trv");
  EXPECT_EQ(Run("11bob<Enter>7 1"), 2);
}

}  // namespace
