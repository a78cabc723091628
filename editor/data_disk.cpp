#include "editor/data_disk.h"

#include <string>

#include "content/category_files.h"
#include "content/file_names.h"
#include "editor/editor_state.h"
#include "editor/screen_text.h"
#include "editor/words.h"
#include "editor/work_area.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "toolkit/colours.h"
#include "toolkit/edit_field.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

constexpr int kErrorBeepCount = 3;
constexpr int kWrongDiskShownMs = 500;
constexpr int kNameLength = 10;  // typed disk and category names

std::uint8_t WaitEnterOrEsc() {
  std::uint8_t key = 0;
  do {
    key = toolkit::WaitKey();
  } while (key != platform::key::kEnter && key != platform::key::kEsc);
  return key;
}

// Turns a blank disk into a data disk with an empty list; false when no name was given.
bool NameFreshDisk(EditorState& state) {
  state.disk_name.clear();
  ClearWorkArea();
  DrawAt(colour::kWhite, 83, 80, "Type name to identify disk.");
  DrawAt(colour::kWhite, 103, 100, "__________");
  DrawAt(colour::kWhite, 103, 120, "Then press ENTER.");
  const int how = toolkit::EditField(103, 100, kNameLength, state.disk_name, toolkit::FieldForm::Editor);
  if (how == toolkit::kFieldEsc || AllBlanks(state.disk_name)) return false;
  content::PrepareFreshDisk(state.data_drive, state.disk_name, state.category_list);
  return true;
}

}  // namespace

void ErrorBeeps() {
  for (int i = 0; i < kErrorBeepCount; ++i) toolkit::Beep();
}

bool ReadList() {
  EditorState& state = State();
  state.list_io_status = content::ReadCategoryList(state.data_drive, state.category_list, state.disk_name);
  if (state.list_io_status == platform::dos::kOk) return true;
  ErrorBeeps();
  return false;
}

void WriteList() {
  EditorState& state = State();
  state.list_io_status = content::WriteCategoryList(state.data_drive, state.category_list);
  if (state.list_io_status != platform::dos::kOk) ErrorBeeps();
}

bool DataDiskPrompt() {
  EditorState& state = State();
  for (;;) {
    ClearWorkArea();
    DrawAt(colour::kWhite, 73, 90, "Insert a data disk in drive " + state.data_drive);
    DrawAt(colour::kWhite, 73, 100, "for saving your content.");
    DrawAt(colour::kWhite, 73, 120, "Then press ENTER.");
    DrawAt(colour::kWhite, 73, 160, "     ESC to Main Menu.");
    state.last_key = WaitEnterOrEsc();
    if (state.last_key == platform::key::kEsc) return false;

    // The program disk is never written to. An empty drive text names the program disk's own
    // folder, so it is refused here too.
    if (toolkit::FileExists(content::OnDrive(state.data_drive, toolkit::kProgramDiskMarker))) {
      ErrorBeeps();
      DrawAt(colour::kWhite, 73, 180, "        WRONG DISK!!");
      platform::Delay(kWrongDiskShownMs);
      continue;
    }
    if (ReadList()) return true;
    if (state.list_io_status == platform::dos::kFileNotFound && NameFreshDisk(state)) return true;
  }
}

}  // namespace editor
