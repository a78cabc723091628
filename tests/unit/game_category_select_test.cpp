// Category selection run in-process on the headless backend, in a scratch program disk: the list,
// the choices and their board labels, loading, and the disk changes with their prompts. A hook
// before each key read plays the user who looks at the screen and swaps diskettes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/category_select.h"
#include "game/game_state.h"
#include "platform/backend.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"
#include "toolkit/display.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace {
namespace fs = std::filesystem;
using testing_support::AreaIs;
using testing_support::Pixel;
using testing_support::ScratchDir;
using testing_support::TextAt;
using testing_support::WatchingBackend;
using testing_support::WriteFile;

// A category list file: one line per slot name given.
std::string ListFile(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) text += n + "\r\n";
  return text;
}

// A category file whose questions and answers carry the tag, so a test sees where they came from.
std::string CategoryFile(const std::string& tag, int questions,
                         const std::string& count_text = "") {
  std::string text =
      count_text.empty() ? (questions < 10 ? " " : "") + std::to_string(questions) : count_text;
  text += "\r\n";
  for (int q = 1; q <= questions; ++q) {
    text += tag + " q" + std::to_string(q) + "\r\n";
    for (int a = 1; a <= 4; ++a) text += tag + " a" + std::to_string(a) + "\r\n";
  }
  return text;
}

// What the player is looking at when a key is asked for.
std::string Showing() {
  const bool any_key = TextAt(91, 108, "  Press any key.", 3);
  for (const char* drive : {"A", "C"}) {
    const std::string line = std::string("drive ") + drive + ".";
    if (!TextAt(91, 88, line, 3)) continue;
    if (TextAt(91, 78, "Put data disk in", 3))
      return std::string("data disk ") + drive + (any_key ? " +key" : "");
    if (TextAt(91, 78, "Put program disk in", 3))
      return std::string("program disk ") + drive + (any_key ? " +key" : "");
  }
  if (TextAt(70, 176, "Press number to choose.", 3) && TextAt(92, 154, "7. CHANGE DISK", 3))
    return "list";
  return "?";
}

class CategorySelect : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    fs::current_path(dir_.path());
    fs::create_directories(dir_ / "drive-a");
    setenv("TRIVIA_DRIVE_A", (dir_ / "drive-a").c_str(), 1);
    unsetenv("TRIVIA_PROGRAM_DRIVE");
  }
  void TearDown() override {
    platform::SetActiveBackend(nullptr);
    fs::current_path(old_cwd_);
    unsetenv("TRIVIA_DRIVE_A");
    unsetenv("TRIVIA_PROGRAM_DRIVE");
  }

  // Program drive C (the working directory), data drive A, unless a test says otherwise.
  void Start(const std::string& keys, std::function<void()> extra_hook = {}) {
    shown_.clear();
    backend_ = std::make_unique<WatchingBackend>(
        testing_support::MakeScriptedBackend(dir_.path(), keys), [this, extra_hook] {
          const std::string now = Showing();
          if (shown_.empty() || shown_.back() != now) shown_.push_back(now);
          if (extra_hook) extra_hook();
        });
    platform::SetActiveBackend(backend_.get());
    toolkit::StartDisplay(toolkit::DisplayUser::Game);
    game::State() = game::GameState{};
    state().program_drive = "C";
    state().data_drive = "A";
    state().screen_state = game::kSelectCategories;
  }

  int Run() { return testing_support::ExitCodeOf(game::SelectCategories); }

  void ProgramDisk(const std::vector<std::string>& names) {
    WriteFile(dir_ / "CATEGORY.TRV", ListFile(names));
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!names[i].empty())
        WriteFile(dir_ / ("Cat" + std::to_string(i + 1) + ".trv"), CategoryFile(names[i], 5));
    }
  }
  void DataDisk(const std::vector<std::string>& names) {
    WriteFile(dir_ / "drive-a" / "CATEGORY.TRV", ListFile(names));
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!names[i].empty()) {
        WriteFile(dir_ / "drive-a" / ("Cat" + std::to_string(i + 1) + ".trv"),
                  CategoryFile(names[i], 7));
      }
    }
  }

  game::GameState& state() { return game::State(); }
  std::string Question(int k, int q) {
    return state()
        .board_categories[static_cast<std::size_t>(k)]
        .questions[static_cast<std::size_t>(q - 1)]
        .question;
  }
  std::vector<std::string> BoardNames() {
    return {state().board_category_names.begin() + 1, state().board_category_names.end()};
  }
  bool LabelShows(int k, std::string_view name) {
    static constexpr int kX[5] = {0, 33, 193, 193, 33};
    static constexpr int kY[5] = {0, 35, 35, 50, 50};
    return TextAt(kX[k], kY[k], name, 0);
  }

  ScratchDir dir_;
  fs::path old_cwd_;
  std::unique_ptr<WatchingBackend> backend_;
  std::vector<std::string> shown_;
};

TEST_F(CategorySelect, FourChoicesFromTheProgramDiskFillTheLabelsInOrder) {
  // Slot 3 empty, slot 6 missing from a five-line list.
  ProgramDisk({"Alpha", "Beta", "", "Delta", "Eps"});
  bool list_ok = false, eps_gone = false;
  Start("3x5<F1>2214", [&] {
    if (!list_ok) {
      list_ok = TextAt(92, 94, "1. Alpha", 3) && TextAt(92, 104, "2. Beta", 3) &&
                AreaIs(92, 114, 200, 121, 0) && TextAt(92, 124, "4. Delta", 3) &&
                TextAt(92, 134, "5. Eps", 3) && AreaIs(92, 144, 200, 151, 0) &&
                TextAt(71, 72, "Select Four Categories", 3);
    }
    if (LabelShows(1, "Eps") && !LabelShows(2, "Beta")) {
      eps_gone = AreaIs(92, 134, 200, 141, 0) && TextAt(70, 176, "Press number to choose.", 3);
    }
  });
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(list_ok);
  EXPECT_TRUE(eps_gone);
  EXPECT_EQ(state().screen_state, game::kPlayGame);
  EXPECT_EQ(BoardNames(), (std::vector<std::string>{"Eps", "Beta", "Alpha", "Delta"}));
  EXPECT_EQ(Question(1, 1), "Eps q1");
  EXPECT_EQ(Question(3, 5), "Alpha q5");
  EXPECT_EQ(state().board_categories[4].count_text, " 5");
  EXPECT_EQ(state().board_categories[4].questions[4].answers[0], "Delta a1");
  for (int k = 1; k <= 4; ++k)
    EXPECT_TRUE(LabelShows(k, BoardNames()[static_cast<std::size_t>(k - 1)])) << k;
  EXPECT_EQ(Pixel(129, 43), 3);  // label fill
  // An empty slot, a slot already chosen and keys not offered change nothing and do not beep.
  EXPECT_EQ(backend_->tones, 0);
  EXPECT_FALSE(toolkit::BoxOpen());
  EXPECT_TRUE(AreaIs(49, 70, 270, 190, 0));
}

TEST_F(CategorySelect, WithoutAListOnTheProgramDiskBackToTheMenuSilently) {
  Start("1234");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(state().screen_state, game::kMainMenu);
  EXPECT_TRUE(AreaIs(0, 0, 319, 199, 0));
  EXPECT_EQ(backend_->tones, 0);
}

TEST_F(CategorySelect, EscLeavesTheChosenLabelsOnTheBoard) {
  ProgramDisk({"Alpha", "Beta", "Gamma", "Delta"});
  Start("21<Esc>");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(state().screen_state, game::kMainMenu);
  EXPECT_TRUE(LabelShows(1, "Beta"));
  EXPECT_TRUE(LabelShows(2, "Alpha"));
  EXPECT_TRUE(AreaIs(191, 47, 286, 58, 0));  // label 3 never drawn
  EXPECT_FALSE(toolkit::BoxOpen());
  EXPECT_TRUE(AreaIs(49, 70, 270, 190, 0));
}

TEST_F(CategorySelect, ChangeToTheDataDriveAndBackOffersEachListAfresh) {
  ProgramDisk({"Alpha", "Beta"});
  DataDisk({"Gamma", "", "Delta"});
  bool data_list = false, program_list_again = false;
  Start(
      "12"
      "7 23"
      "7<Enter>1",
      [&] {
        if (shown_.size() >= 2 && shown_.back() == "list" && Pixel(191, 47) != 3) {
          // After the first change: the data disk's names only.
          data_list = data_list || (TextAt(92, 94, "1. Gamma", 3) && AreaIs(92, 104, 200, 111, 0) &&
                                    TextAt(92, 114, "3. Delta", 3));
        }
        if (LabelShows(3, "Delta") && shown_.back() == "list") {
          // Back on the program disk: both its names, chosen before, are offered again.
          program_list_again =
              program_list_again || (TextAt(92, 94, "1. Alpha", 3) &&
                                     TextAt(92, 104, "2. Beta", 3) && AreaIs(92, 114, 200, 121, 0));
        }
      });
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(shown_, (std::vector<std::string>{"list", "data disk A +key", "list",
                                              "program disk C +key", "list"}));
  EXPECT_TRUE(data_list);
  EXPECT_TRUE(program_list_again);
  EXPECT_EQ(state().screen_state, game::kPlayGame);
  // "2" on the data disk's empty slot did nothing; Alpha fills two board categories.
  EXPECT_EQ(BoardNames(), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Alpha"}));
  EXPECT_EQ(Question(3, 7), "Delta q7");  // from A:Cat3.trv
  EXPECT_EQ(Question(4, 1), "Alpha q1");
  EXPECT_EQ(state().category_source, 0);
  EXPECT_EQ(backend_->tones, 0);
  for (int k = 1; k <= 4; ++k)
    EXPECT_TRUE(LabelShows(k, BoardNames()[static_cast<std::size_t>(k - 1)])) << k;
}

TEST_F(CategorySelect, FailedDataListOnTwoDrivesBeepsAndAsksForTheProgramDisk) {
  ProgramDisk({"Alpha", "Beta", "Gamma", "Delta"});  // drive A holds no list
  Start("7  4321");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(shown_,
            (std::vector<std::string>{"list", "data disk A +key", "program disk C +key", "list"}));
  EXPECT_EQ(backend_->tones, 1);
  EXPECT_EQ(state().screen_state, game::kPlayGame);
  EXPECT_EQ(BoardNames(), (std::vector<std::string>{"Delta", "Gamma", "Beta", "Alpha"}));
}

TEST_F(CategorySelect, OneDriveForBothDisksSwapsOnRequest) {
  // Program drive A is the working directory; the data disk waits in a folder of its own until
  // the player puts it in.
  setenv("TRIVIA_PROGRAM_DRIVE", "A", 1);
  ProgramDisk({"Alpha", "Beta"});
  const fs::path shelf = dir_ / "shelf";
  fs::create_directories(shelf / "program");
  fs::create_directories(shelf / "data");
  WriteFile(shelf / "data" / "CATEGORY.TRV", ListFile({"", "", "", "", "", "Zeta"}));
  WriteFile(shelf / "data" / "Cat6.trv", CategoryFile("Zeta", 9));
  auto swap_in = [&](const fs::path& from, const fs::path& to) {
    for (const char* f : {"CATEGORY.TRV", "Cat1.trv", "Cat2.trv", "Cat6.trv"}) {
      if (fs::exists(dir_ / f)) fs::rename(dir_ / f, to / f);
      if (fs::exists(from / f)) fs::rename(from / f, dir_ / f);
    }
  };
  Start(
      "12"
      "7 6"
      "7 2",
      [&] {
        if (shown_.back() == "data disk A +key") swap_in(shelf / "data", shelf / "program");
        if (shown_.back() == "program disk A +key") swap_in(shelf / "program", shelf / "data");
      });
  state().program_drive = "A";
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(shown_, (std::vector<std::string>{"list", "data disk A +key", "list",
                                              "program disk A +key", "list"}));
  EXPECT_EQ(BoardNames(), (std::vector<std::string>{"Alpha", "Beta", "Zeta", "Beta"}));
  EXPECT_EQ(Question(3, 9), "Zeta q9");
  EXPECT_EQ(backend_->tones, 0);
}

TEST_F(CategorySelect, OneDriveFailedReadAsksForTheProgramDiskOnceWithoutPressAnyKey) {
  setenv("TRIVIA_PROGRAM_DRIVE", "A", 1);
  ProgramDisk({"Alpha", "Beta", "Gamma", "Delta"});
  const fs::path shelf = dir_ / "shelf";
  fs::create_directories(shelf);
  // At the data disk prompt the player takes the program disk out and puts nothing readable in;
  // at the request for the program disk it goes back.
  Start("7  1234", [&] {
    if (shown_.back() == "data disk A +key" && fs::exists(dir_ / "CATEGORY.TRV")) {
      fs::rename(dir_ / "CATEGORY.TRV", shelf / "CATEGORY.TRV");
    }
    if (shown_.back() == "program disk A" && fs::exists(shelf / "CATEGORY.TRV")) {
      fs::rename(shelf / "CATEGORY.TRV", dir_ / "CATEGORY.TRV");
    }
  });
  state().program_drive = "A";
  EXPECT_EQ(Run(), -1);
  // The request box is the short one: no "Press any key." line, and no second prompt follows.
  EXPECT_EQ(shown_,
            (std::vector<std::string>{"list", "data disk A +key", "program disk A", "list"}));
  EXPECT_EQ(backend_->tones, 1);
  EXPECT_EQ(state().category_source, 0);
  EXPECT_EQ(BoardNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
}

TEST_F(CategorySelect, EscAtEveryDiskPromptLeavesForTheMenu) {
  ProgramDisk({"Alpha", "Beta", "Gamma", "Delta"});
  struct Case {
    const char* keys;
    bool one_drive;
  } cases[] = {
      {"1"
       "7<Esc>",
       false},  // the data disk prompt
      {"1"
       "7 "
       "<Esc>",
       false},  // the program disk prompt after a failed read
      {"1"
       "7 "
       "<Esc>",
       true},  // the single-drive request
  };
  for (const auto& c : cases) {
    if (c.one_drive) setenv("TRIVIA_PROGRAM_DRIVE", "A", 1);
    const fs::path list = dir_ / "CATEGORY.TRV";
    const fs::path aside = dir_ / "aside.trv";
    Start(c.keys, [&] {
      // On one drive, the data disk read fails only while the program disk is out.
      if (c.one_drive && shown_.back() == "data disk A +key" && fs::exists(list))
        fs::rename(list, aside);
    });
    if (c.one_drive) state().program_drive = "A";
    EXPECT_EQ(Run(), -1) << c.keys;
    if (fs::exists(aside)) fs::rename(aside, list);
    EXPECT_EQ(state().screen_state, game::kMainMenu) << c.keys;
    EXPECT_FALSE(toolkit::BoxOpen()) << c.keys;
    EXPECT_TRUE(AreaIs(49, 70, 270, 190, 0)) << c.keys;
    EXPECT_TRUE(LabelShows(1, "Alpha")) << c.keys;
    unsetenv("TRIVIA_PROGRAM_DRIVE");
  }
}

TEST_F(CategorySelect, ACategoryWithoutQuestionsIsRefused) {
  ProgramDisk({"Void", "Alpha", "Beta", "Gamma", "Delta", "Blank"});
  WriteFile(dir_ / "Cat1.trv", CategoryFile("Void", 0, " 0"));
  WriteFile(dir_ / "Cat6.trv", "");  // an empty file: no count line at all
  bool void_gone = false;
  Start(
      "1"
      "1"
      "6"
      "2345",
      [&] {
        if (backend_->tones == 1 && shown_.back() == "list") {
          void_gone = AreaIs(92, 94, 200, 101, 0) && AreaIs(32, 32, 129, 43, 0);
        }
      });
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(void_gone);
  // One beep each; pressed again, the refused slot is no longer offered and stays silent.
  EXPECT_EQ(backend_->tones, 2);
  EXPECT_EQ(state().screen_state, game::kPlayGame);
  EXPECT_EQ(BoardNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Delta"}));
  EXPECT_EQ(Question(1, 1), "Alpha q1");
  EXPECT_TRUE(LabelShows(1, "Alpha"));
}

TEST_F(CategorySelect, AMissingCategoryFileEndsTheProgramWithItsErrorNumber) {
  ProgramDisk({"Alpha", "Beta"});
  fs::remove(dir_ / "Cat2.trv");
  Start("12");
  EXPECT_EQ(Run(), 2);
}

}  // namespace
