#include "editor/disk_menu.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/category_check.h"
#include "content/category_files.h"
#include "content/disk_update.h"
#include "content/file_names.h"
#include "content/records.h"
#include "editor/data_disk.h"
#include "editor/editor_state.h"
#include "editor/printing.h"
#include "editor/screen_text.h"
#include "editor/work_area.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "toolkit/colours.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

std::string& SlotName(int slot) {
  return State().category_list.names[static_cast<std::size_t>(slot - 1)];
}

// Reads keys as they come, typed ahead or not, until Enter or Esc; an extended key counts by its
// code alone.
void WaitEnterOrEscKeepingBuffer() {
  for (;;) {
    const std::uint8_t code = platform::ReadKey().code;
    if (code == platform::key::kEnter || code == platform::key::kEsc) return;
  }
}

void PressEnter() {
  DrawAt(colour::kWhite, 100, 140, "Press ENTER to continue.");
  WaitEnterOrEscKeepingBuffer();
}

// The first fault the check refuses a save for; the checks of the file's own fields do not
// concern a category in memory.
const content::CategoryFault* Refusal(const std::vector<content::CategoryFault>& faults) {
  for (const content::CategoryFault& f : faults) {
    switch (f.kind) {
      case content::FaultKind::kTooFew:
      case content::FaultKind::kGap:
      case content::FaultKind::kEmpty:
      case content::FaultKind::kBlank:
      case content::FaultKind::kEqualAnswers: return &f;
      default: break;
    }
  }
  return nullptr;
}

// A new category borrows the first free slot while it is saved or printed.
int SlotForCategory() {
  const EditorState& state = State();
  return state.editing_existing ? state.category_slot : FirstFreeSlot();
}

void DrawDiskMenu() {
  StartMenuScreen(" DISK");
  DrawAt(colour::kWhite, 103, 58, "1  Save category to disk");
  DrawAt(colour::kWhite, 103, 72, "2  Print category");
  DrawAt(colour::kWhite, 103, 86, "3  Continue editing");
  DrawAt(colour::kWhite, 103, 100, "4  Exit without saving");
  DrawAt(colour::kWhite, 103, 130, "Press number to choose");
}

constexpr const char* kWrongDisk = "        WRONG DISK!!";

// The disk did not take the category: the message, and the disk menu again with every question
// still in memory.
SaveOutcome DiskError(const std::string& first_line) {
  ErrorBeeps();
  DrawAt(colour::kWhite, 80, 100, first_line);
  DrawAt(colour::kWhite, 80, 110, "Category not saved.");
  PressEnter();
  return SaveOutcome::kDiskError;
}

}  // namespace

int FirstFreeSlot() { return content::FirstFreeSlot(State().category_list); }

bool ExitConfirmation() {
  ClearWorkArea();
  DrawAt(colour::kWhite, 80, 75, "If you exit now, your changes");
  DrawAt(colour::kWhite, 80, 85, "won't be saved.  Is this OK?");
  DrawAt(colour::kWhite, 80, 105, "      1  Yes");
  DrawAt(colour::kWhite, 80, 115, "      2  No");
  DrawAt(colour::kWhite, 80, 135, "   Press number to choose.");
  // A close of the window while this is asked is no answer: the question stays.
  for (;;) {
    const std::uint8_t key = toolkit::WaitKeyCode();
    if (key == '1') return true;
    if (key == '2' || key == platform::key::kEsc) return false;
  }
}

SaveOutcome CheckAndSave() {
  EditorState& state = State();
  ClearWorkArea();
  DrawAt(colour::kWhite, 120, 60, "Checking content.");
  const std::vector<content::CategoryFault> faults = content::CheckCategory(state.category);
  const content::CategoryFault* refusal = Refusal(faults);
  if (refusal && refusal->kind == content::FaultKind::kTooFew) {
    DrawAt(colour::kWhite, 80, 100, "At least 5 questions must be");
    DrawAt(colour::kWhite, 80, 110, "entered for a category before");
    DrawAt(colour::kWhite, 80, 120, "it can be used in the game.");
    PressEnter();
    return SaveOutcome::kRefused;
  }
  // Each stage adds a full stop to the line.
  DrawAt(colour::kWhite, 120, 60, "Checking content..");
  if (refusal && refusal->kind != content::FaultKind::kEqualAnswers) {
    DrawAt(colour::kWhite, 80, 100, "Questions and answers must");
    DrawAt(colour::kWhite, 80, 110, "not be all blanks.");
    PressEnter();
    state.current_question = refusal->question;
    return SaveOutcome::kRefused;
  }
  DrawAt(colour::kWhite, 120, 60, "Checking content...");
  if (refusal) {
    DrawAt(colour::kWhite, 100, 100, "Answers must be unique.");
    PressEnter();
    state.current_question = refusal->question;
    return SaveOutcome::kRefused;
  }

  // One change of the disk as it is now: the list is read again under the drive's lock, so a
  // category saved meanwhile by another program stays, and a new category takes a slot that is
  // free now. Nothing is written to a disk other than the one the user chose.
  state.category.count_text = content::QuestionCountText(content::CountNonEmpty(state.category));
  content::DiskUpdate update;
  const int rc = update.Begin(state.data_drive);
  if (rc != platform::dos::kOk) return DiskError("Disk error " + std::to_string(rc) + ".");
  if (!update.IsDisk(state.disk_name)) return DiskError(kWrongDisk);
  const int slot =
      state.editing_existing ? state.category_slot : content::FirstFreeSlot(update.list);
  if (slot == 0) return DiskError("No free category slot.");
  update.list.names[static_cast<std::size_t>(slot - 1)] =
      state.category_name.substr(0, content::kCategoryNameMax);
  update.PutCategory(slot, state.category);
  if (int commit = update.Commit(); commit != platform::dos::kOk) {
    return DiskError("Disk error " + std::to_string(commit) + ".");
  }
  state.category_slot = slot;
  state.category_list = update.list;
  state.disk_name = update.disk_name;
  return SaveOutcome::kWritten;
}

bool RunDiskMenu(CallerScreen show_caller_screen) {
  EditorState& state = State();
  for (;;) {
    DrawDiskMenu();
    std::uint8_t key = 0;
    do {
      const platform::DosKey typed = toolkit::WaitKey();
      key = typed.code;
      if (typed == platform::DosKey{true, platform::scan::kCloseRequest}) {
        key = platform::key::kEsc;  // the window's close asks as Esc does
      }
    } while ((key < '1' || key > '4') && key != platform::key::kEsc);

    if (key == '1') {
      // The slot is chosen by the save itself, on the disk's list as it is then.
      const SaveOutcome outcome = CheckAndSave();
      if (outcome == SaveOutcome::kDiskError) continue;
      if (outcome == SaveOutcome::kRefused) show_caller_screen();
      ReadList();  // the list and disk name as the disk now has them; a failure only beeps
      return outcome == SaveOutcome::kWritten;
    }
    if (key == '2') {
      const int slot = SlotForCategory();
      if (slot == 0) {  // a new category is started only while a slot is free
        toolkit::Beep();
        continue;
      }
      SlotName(slot) = state.category_name.substr(0, content::kCategoryNameMax);
      state.category.count_text =
          content::QuestionCountText(content::CountNonEmpty(state.category));
      PrintCategory(slot);
      if (!state.editing_existing) SlotName(slot).clear();
    } else if (key == '3') {
      show_caller_screen();
      return false;
    } else if (ExitConfirmation()) {
      return true;
    }
  }
}

}  // namespace editor
