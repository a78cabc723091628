#include "editor/printing.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "content/category_files.h"
#include "content/file_names.h"
#include "content/listing.h"
#include "editor/categories.h"
#include "editor/data_disk.h"
#include "editor/editor_state.h"
#include "editor/screen_text.h"
#include "editor/work_area.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "toolkit/colours.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

// Esc typed while the listing goes out stops it; other keys are read and dropped.
bool EscTyped() {
  if (!platform::KeyPressed()) return false;
  return platform::ReadKey().code == platform::key::kEsc;  // an extended 27 too
}

// Reads keys as they come, typed ahead or not, until Enter or Esc.
void WaitEnterOrEsc() {
  for (;;) {
    const std::uint8_t code = platform::ReadKey().code;  // extended or not
    if (code == platform::key::kEnter || code == platform::key::kEsc) return;
  }
}

// A printer that failed says so as a disk that refuses a category does; whatever was being
// edited stays as it was, and the menu that asked comes back.
void PrinterErrorBox(int code) {
  ClearWorkArea();
  ErrorBeeps();
  DrawAt(colour::kWhite, 80, 100, "Printer error " + std::to_string(code) + ".");
  DrawAt(colour::kWhite, 80, 110, "Listing not printed.");
  DrawAt(colour::kWhite, 100, 140, "Press ENTER to continue.");
  WaitEnterOrEsc();
}

}  // namespace

void PrintCategory(int slot) {
  EditorState& state = State();
  ClearWorkArea();
  DrawAt(colour::kWhite, 128, 65, "Turn on printer.");
  DrawAt(colour::kWhite, 100, 85, "Press any key to begin");
  DrawAt(colour::kWhite, 178, 105, "or");
  DrawAt(colour::kWhite, 108, 125, "Press ESC to cancel.");
  state.last_key = toolkit::WaitKeyCode();
  if (state.last_key == platform::key::kEsc) return;

  // The listing goes out whole once it is made; Esc ends it early, and what was made prints.
  content::WriteListing(state.disk_name,
                        state.category_list.names[static_cast<std::size_t>(slot - 1)],
                        state.category, platform::PrinterWrite, EscTyped);
  std::string file;
  if (int rc = platform::EndPrintJob(file); rc != platform::dos::kOk) {
    PrinterErrorBox(rc);
    return;
  }
  // Tell where a listing without a configured printer went; the screen stays as it is.
  if (!file.empty()) std::fprintf(stderr, "catedit: the listing was printed to %s\n", file.c_str());
}

void PrintWhichCategory() {
  EditorState& state = State();
  OpenCategoryBox();
  const std::uint8_t digit = ChooseSlot("Print which category?");
  if (digit == platform::key::kEsc) return;
  ClearCategoryBox();
  DrawAt(colour::kWhite, 108, 90, "      Please Wait      ");
  content::LoadCategory(content::CategoryFileName(state.data_drive, static_cast<char>(digit)),
                        state.category);
  CloseCategoryBox();
  PrintCategory(digit - '1' + 1);
}

}  // namespace editor
