/*
 * Carries out the main menu's actions on the six category slots, all inside one box on the screen.
 * Actions on an existing category get their slot's digit from ChooseSlot, which has already closed
 * the box when it returns Esc, so they return at once. Creating a category or changing its content
 * fills the shared editor state, closes the box and hands over to the question editor. Deleting
 * and renaming change only the slot's name, through WriteSlotName.
 */
#include "editor/categories.h"

#include <string>

#include "content/category_files.h"
#include "content/file_names.h"
#include "content/records.h"
#include "content/words.h"
#include "editor/data_disk.h"
#include "editor/editor_state.h"
#include "editor/question_editor.h"
#include "editor/screen_text.h"
#include "platform/keyboard.h"
#include "toolkit/colours.h"
#include "toolkit/edit_field.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

constexpr toolkit::ScreenRect kCategoryBox{70, 55, 315, 135};
constexpr int kNameLength = 10;  // typed category names
// One underscore for each of the kNameLength characters; the two must change together.
constexpr const char* kNameRule = "__________";
constexpr const char* kPleaseWait = "      Please Wait      ";

// The digit '1' gives index 0. Code that counts slots from 1 needs the + 1 its callers add.
int SlotIndex(std::uint8_t digit) { return digit - '1'; }

// The reference points into the shared list. The digit must already have passed IsSlotDigit, since
// Esc or another key would give an index outside the six names.
std::string& SlotName(std::uint8_t digit) {
  return State().category_list.names[static_cast<std::size_t>(SlotIndex(digit))];
}

bool IsSlotDigit(std::uint8_t key) { return key >= '1' && key <= '6'; }

// A damaged file holds more questions than its count line lets a reader take (or more than 50):
// saving would drop the rest, so the user hears of it before any editing.
void WarnOfQuestionsNotLoaded(int held, int kept) {
  // Stays silent when the load kept everything, so an intact file opens without a stop.
  if (held <= kept) return;
  ClearCategoryBox();
  DrawAt(colour::kWhite, 95, 70,
         "File holds " + std::to_string(held) + (held == 1 ? " question;" : " questions;"));
  std::string rest = "the first " + std::to_string(kept) + " are kept.";
  if (kept == 0) rest = "none of them are kept.";
  if (kept == 1) rest = "the first one is kept.";
  DrawAt(colour::kWhite, 95, 80, rest);
  DrawAt(colour::kWhite, 95, 115, "Press ENTER to continue.");
  std::uint8_t key = 0;
  do {
    key = toolkit::WaitKeyCode();
  } while (key != platform::key::kEnter && key != platform::key::kEsc);
}

}  // namespace

void OpenCategoryBox() { toolkit::OpenBox(colour::kBlack, kCategoryBox, ""); }

void ClearCategoryBox() {
  gfx::SetFillColour(colour::kBlack);
  // The bar stays one pixel inside each edge, so the box's outline survives when the text is
  // replaced.
  gfx::FillBar(kCategoryBox.x1 + 1, kCategoryBox.y1 + 1, kCategoryBox.x2 - 1, kCategoryBox.y2 - 1);
}

void CloseCategoryBox() { toolkit::CloseBox(kCategoryBox); }

std::uint8_t ChooseSlot(std::string_view prompt) {
  EditorState& state = State();
  DrawAt(colour::kWhite, 108, 75, prompt);
  DrawAt(colour::kWhite, 105, 125, "Press number to choose.");
  for (;;) {
    const std::uint8_t key = toolkit::WaitKeyCode();
    state.last_key = key;
    if (key == platform::key::kEsc) {
      CloseCategoryBox();
      return key;
    }
    // Other keys are ignored without a beep. This test must stay ahead of SlotName, which uses the
    // key as an index.
    if (!IsSlotDigit(key)) continue;
    if (!SlotName(key).empty()) return key;
    toolkit::Beep();
  }
}

void CreateNewCategory() {
  EditorState& state = State();
  state.category_name.clear();
  OpenCategoryBox();
  DrawAt(colour::kWhite, 108, 65, "Name for new category:");
  DrawAt(colour::kOrange, 108, 95, kNameRule);
  DrawAt(colour::kWhite, 95, 125, "Type name and press ENTER.");
  const int how =
      toolkit::EditField(108, 95, kNameLength, state.category_name, toolkit::FieldForm::Editor);
  // Esc, an empty name or one of blanks alone ends here without starting the editor.
  const bool named = how == toolkit::kFieldEnter && !content::AllBlanks(state.category_name);
  CloseCategoryBox();
  if (named) RunQuestionEditor();
}

void ChangeCategoryContent() {
  EditorState& state = State();
  // With this flag set, a save goes back to category_slot instead of taking the first free slot.
  state.editing_existing = true;
  OpenCategoryBox();
  const std::uint8_t digit = ChooseSlot("Change which category?");
  if (digit == platform::key::kEsc) return;
  ClearCategoryBox();
  DrawAt(colour::kWhite, 108, 90, kPleaseWait);
  const std::string file_name =
      content::CategoryFileName(state.data_drive, static_cast<char>(digit));
  content::LoadCategory(file_name, state.category);
  // Compares the question groups found in the file with the count the loaded category carries, so
  // it has to follow LoadCategory.
  WarnOfQuestionsNotLoaded(content::QuestionGroupsInFile(file_name),
                           content::QuestionCount(state.category.count_text));
  // Kept counting from 1, as the disk menu expects: digit '3' gives index 2 and slot 3.
  state.category_slot = SlotIndex(digit) + 1;
  CloseCategoryBox();
  state.current_question = 1;
  // A save writes category_name back into the slot's list entry, so it must hold the slot's
  // present name before editing starts.
  state.category_name = SlotName(digit);
  RunQuestionEditor();
}

void DeleteCategory() {
  OpenCategoryBox();
  const std::uint8_t digit = ChooseSlot("Delete which category?");
  if (digit == platform::key::kEsc) return;
  ClearCategoryBox();
  DrawAt(colour::kWhite, 95, 65, "Are you sure you want to");
  DrawAt(colour::kWhite, 95, 75, "delete: " + SlotName(digit));
  DrawAt(colour::kWhite, 95, 95, "  1  Yes");
  DrawAt(colour::kWhite, 95, 105, "  2  No");
  DrawAt(colour::kWhite, 105, 125, "Press number to choose.");
  std::uint8_t key = 0;
  // Enter is not an answer here, so a stray press can't delete anything; only '1' goes on to the
  // write.
  do {
    key = toolkit::WaitKeyCode();
  } while (key != '1' && key != '2' && key != platform::key::kEsc);
  State().last_key = key;
  if (key == '1') {
    // The slot's file stays on the disk until a category is saved in the slot again.
    WriteSlotName(SlotIndex(digit) + 1, "");
  }
  CloseCategoryBox();
}

void ChangeCategoryName() {
  OpenCategoryBox();
  const std::uint8_t digit = ChooseSlot("Change which category?");
  if (digit == platform::key::kEsc) return;
  ClearCategoryBox();
  DrawAt(colour::kWhite, 108, 65, "Old name: " + SlotName(digit));
  DrawAt(colour::kWhite, 108, 95, "New Name:");
  // "Old name: " has ten characters of 8 pixels, so from 108 the old name starts at 188, and the
  // field lies right below it.
  DrawAt(colour::kOrange, 188, 95, kNameRule);
  DrawAt(colour::kWhite, 95, 125, "Type name and press ENTER.");
  // Typing goes into a local string, so leaving with Esc keeps the slot's old name.
  std::string name;
  // Taken as typed: an empty name frees the slot, a name of blanks stays a name.
  if (toolkit::EditField(188, 95, kNameLength, name, toolkit::FieldForm::Editor) ==
      toolkit::kFieldEnter) {
    WriteSlotName(SlotIndex(digit) + 1, name);
  }
  CloseCategoryBox();
}

}  // namespace editor
