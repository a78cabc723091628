#include "editor/data_disk.h"

#include <cstddef>
#include <string>

#include "content/category_files.h"
#include "content/disk_update.h"
#include "content/file_names.h"
#include "content/words.h"
#include "editor/editor_state.h"
#include "editor/screen_text.h"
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
    key = toolkit::WaitKeyCode();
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
  const int how =
      toolkit::EditField(103, 100, kNameLength, state.disk_name, toolkit::FieldForm::Editor);
  if (how == toolkit::kFieldEsc || content::AllBlanks(state.disk_name)) return false;
  // The one write that may make the disk's folder. Another program may have named the disk
  // while the name was typed: then that disk is taken as it is.
  content::DiskUpdate update;
  if (int rc = update.Begin(state.data_drive, /*make_folder=*/true); rc != platform::dos::kOk) {
    platform::FatalFileError(rc);
  }
  if (update.list_status == platform::dos::kOk) {
    if (update.name_status != platform::dos::kOk) platform::FatalFileError(update.name_status);
    state.category_list = update.list;
    state.disk_name = update.disk_name;
    return true;
  }
  update.NameDisk(state.disk_name);
  if (int rc = update.Commit(); rc != platform::dos::kOk) platform::FatalFileError(rc);
  state.category_list = update.list;
  return true;
}

}  // namespace

void ErrorBeeps() {
  for (int i = 0; i < kErrorBeepCount; ++i) toolkit::Beep();
}

bool ReadList() {
  EditorState& state = State();
  state.list_io_status =
      content::ReadCategoryList(state.data_drive, state.category_list, state.disk_name);
  if (state.list_io_status == platform::dos::kOk) return true;
  ErrorBeeps();
  return false;
}

void WriteSlotName(int slot, const std::string& name) {
  EditorState& state = State();
  const auto index = static_cast<std::size_t>(slot - 1);
  content::DiskUpdate update;
  int rc = update.Begin(state.data_drive);
  if (rc == platform::dos::kOk && !update.IsDisk(state.disk_name))
    rc = platform::dos::kFileNotFound;
  if (rc == platform::dos::kOk) {
    update.list.names[index] = name;
    rc = update.Commit();
  }
  state.list_io_status = rc;
  if (rc == platform::dos::kOk) {
    state.category_list = update.list;
    return;
  }
  state.category_list.names[index] = name;
  ErrorBeeps();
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
    if (content::IsProgramDisk(state.data_drive)) {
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
