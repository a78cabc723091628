#include "game/category_select.h"

#include <cstdint>
#include <string>

#include "content/category_files.h"
#include "content/file_names.h"
#include "content/records.h"
#include "game/board.h"
#include "game/game_state.h"
#include "platform/keyboard.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace game {
namespace {

constexpr const char* kCategoryTitle = "Select Four Categories";
// Everything inside the category box below its title band.
constexpr BoardField kListArea = {50, 81, 269, 189};
constexpr BoardField kPromptLine = {70, 176, 250, 182};
constexpr int kListX = 92;
constexpr int kListTop = 94;
constexpr int kListLineHeight = 10;

enum class Source : std::uint8_t { ProgramDisk = 0, DataDrive = 1 };

std::string ListEntry(const GameState& state, int slot) {
  return std::to_string(slot) + ". " + state.category_list[static_cast<std::size_t>(slot)];
}

int ListY(int slot) { return kListTop + kListLineHeight * (slot - 1); }

void OpenCategoryBox() { toolkit::OpenBox(kPaper, kCategoryRect, kCategoryTitle); }

// Reads the list of a drive ("" for the current directory) into the game state; false, with
// the list unchanged, when it cannot be opened.
bool ReadList(GameState& state, const std::string& drive) {
  content::CategoryList list;
  if (!content::ReadGameCategoryList(drive, list)) return false;
  for (int i = 1; i <= content::kCategorySlots; ++i) {
    state.category_list[static_cast<std::size_t>(i)] = list.names[static_cast<std::size_t>(i - 1)];
  }
  return true;
}

// Offers exactly the slots that have a name, whatever was offered or chosen before.
void ShowList(GameState& state) {
  for (int i = 1; i <= content::kCategorySlots; ++i) {
    const auto s = static_cast<std::size_t>(i);
    state.availability[s] = !state.category_list[s].empty();
    if (state.availability[s]) DrawInk(kListX, ListY(i), ListEntry(state, i));
  }
  DrawInk(kListX, 154, "7. CHANGE DISK");
}

// Asks for a disk in a box of its own in place of the category box. False after Esc.
bool AskForDisk(const toolkit::ScreenRect& rect, const char* what, const std::string& drive,
                bool press_any_key) {
  toolkit::CloseBox(kCategoryRect);
  toolkit::OpenDiskPrompt(rect, what, drive, press_any_key);
  const std::uint8_t key = toolkit::WaitKeyCode();
  toolkit::CloseBox(rect);
  if (key == platform::key::kEsc) return false;
  OpenCategoryBox();
  return true;
}

// Switches between the program drive and the data drive until a list can be read. False after
// Esc at a prompt (the category box is then closed).
bool ChangeDisk(GameState& state, std::string& drive_in_use) {
  bool asked_for_program_disk = false;
  for (;;) {
    if (state.category_source == static_cast<std::uint8_t>(Source::DataDrive)) {
      state.category_source = static_cast<std::uint8_t>(Source::ProgramDisk);
      drive_in_use = state.program_drive;
    } else {
      state.category_source = static_cast<std::uint8_t>(Source::DataDrive);
      drive_in_use = state.data_drive;
    }
    if (!asked_for_program_disk) {
      const bool data = state.category_source == static_cast<std::uint8_t>(Source::DataDrive);
      if (!AskForDisk(toolkit::kDiskPromptRect, data ? "Put data disk in" : "Put program disk in",
                      drive_in_use, true)) {
        return false;
      }
    }
    asked_for_program_disk = false;
    if (ReadList(state, drive_in_use)) break;
    toolkit::Beep();
    // One drive for both disks: the program disk has to go back in before its list is read.
    if (state.program_drive == state.data_drive) {
      if (!AskForDisk(kProgramDiskRequestRect, "Put program disk in", drive_in_use, false)) {
        return false;
      }
      asked_for_program_disk = true;
    }
  }
  FillField(kListArea, kPaper);
  ShowList(state);
  return true;
}

enum class Choice { Chosen, Refused };

// Loads slot d as board category k and puts its name on the board. A category without
// questions is refused: a game could draw no question from it.
Choice ChooseSlot(GameState& state, int slot, int k, const std::string& drive_in_use) {
  const auto s = static_cast<std::size_t>(slot);
  const auto b = static_cast<std::size_t>(k);
  FillField(kPromptLine, kPaper);
  DrawInk(120, 176, "Please Wait.");
  const char digit = static_cast<char>('0' + slot);
  // The program disk's files are named without a drive: the current directory.
  const bool program_disk = state.category_source == static_cast<std::uint8_t>(Source::ProgramDisk);
  const std::string file = content::CategoryFileName(program_disk ? "" : drive_in_use, digit);
  content::ReadCategoryFile(file, state.board_categories[b]);

  // Chosen or refused, the slot leaves the list.
  gfx::SetDrawColour(kPaper);
  gfx::DrawText(kListX, ListY(slot), ListEntry(state, slot));
  state.availability[s] = false;

  Choice choice = Choice::Chosen;
  if (content::QuestionCount(state.board_categories[b].count_text) == 0) {
    toolkit::Beep();
    choice = Choice::Refused;
  } else {
    state.board_category_names[b] = state.category_list[s];
    ShowCategoryName(k);
  }
  gfx::SetFillColour(kPaper);
  gfx::SetDrawColour(kInk);
  FillField(kPromptLine, kPaper);
  return choice;
}

}  // namespace

void SelectCategories() {
  GameState& state = State();
  state.category_source = static_cast<std::uint8_t>(Source::ProgramDisk);
  if (!ReadList(state, "")) {
    state.screen_state = kMainMenu;
    return;
  }
  OpenCategoryBox();
  ShowList(state);

  std::string drive_in_use;
  int chosen = 0;
  while (chosen < kBoardCategories) {
    DrawInk(70, 176, "Press number to choose.");
    const std::uint8_t key = toolkit::WaitKeyCode();
    if (key == platform::key::kEsc) {
      toolkit::CloseBox(kCategoryRect);
      state.screen_state = kMainMenu;
      return;
    }
    if (key >= '1' && key <= '6' && state.availability[static_cast<std::size_t>(key - '0')]) {
      if (ChooseSlot(state, key - '0', chosen + 1, drive_in_use) == Choice::Chosen) ++chosen;
    } else if (key == '7') {
      if (!ChangeDisk(state, drive_in_use)) {
        state.screen_state = kMainMenu;
        return;
      }
    }
    // Any other key, an empty slot or one already chosen: the prompt is simply drawn again.
  }
  toolkit::CloseBox(kCategoryRect);
  state.screen_state = kPlayGame;
}

}  // namespace game
