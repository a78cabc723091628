/*
 * Shows the main menu and carries out the choices made in it until the user leaves. Each round
 * works out from the category list which entries make sense, draws the whole screen, waits for a
 * key that is offered and runs its action. The actions share the one editor state, so whatever
 * they change in the list shows in the next round. Dimming and key filtering read the same two
 * flags and must agree.
 */
#include "editor/main_menu.h"

#include <algorithm>
#include <string>

#include "content/records.h"
#include "editor/categories.h"
#include "editor/data_disk.h"
#include "editor/editor_state.h"
#include "editor/printing.h"
#include "editor/screen_text.h"
#include "editor/work_area.h"
#include "platform/keyboard.h"
#include "toolkit/colours.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

constexpr int kEntryX = 73;
constexpr int kDimX = kEntryX + 1;  // the same text again, one pixel right, in black, dims it

struct Entry {
  int y;
  const char* text;
};
constexpr Entry kEntries[] = {
    {60, "1  Create new category"},
    {74, "2  Change category content"},
    {88, "3  Print category content"},
    {102, "4  Delete category"},
    {116, "5  Change category name"},
    {130, "6  Change data disk"},
    {144, "7  Play game"},
    {158, "8  Quit"},
};

struct SlotPlace {
  int x, y;
};
// Indexed by slot number less one: slots 1 to 3 stand in the left column, 4 to 6 in the right.
constexpr SlotPlace kSlotPlaces[content::kCategorySlots] = {{73, 20},  {73, 30},  {73, 40},
                                                            {196, 20}, {196, 30}, {196, 40}};

// Must run before the menu is drawn or a key is judged, as both rely on these flags. With no names
// at all, both are false: "1" is offered and "2" to "5" are not.
void ComputeFlags(EditorState& state) {
  const auto& names = state.category_list.names;
  // A name of blanks counts as used here.
  state.any_category =
      std::any_of(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); });
  state.list_full =
      std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
}

bool Offered(const EditorState& state, std::uint8_t key) {
  switch (key) {
    case '1': return !state.list_full;
    case '2':
    case '3':
    case '4':
    case '5': return state.any_category;
    case '6':
    case '7':
    case '8':
    case platform::key::kEsc: return true;
    default: return false;
  }
}

// Resets what an earlier category left in the state, so that the new one starts empty at question
// 1 and does not count as loaded from a file.
void CreateFromMenu(EditorState& state) {
  state.editing_existing = false;
  state.current_question = 1;
  content::ClearCategory(state.category);
  CreateNewCategory();
}

}  // namespace

void DrawMainMenu() {
  const EditorState& state = State();
  StartMenuScreen("EDITOR");
  DrawAt(colour::kWhite, 73, 6, "Categories on disk: " + state.disk_name);
  for (int s = 0; s < content::kCategorySlots; ++s) {
    const std::string label = std::string(1, static_cast<char>('1' + s)) + " " +
                              state.category_list.names[static_cast<std::size_t>(s)];
    DrawAt(colour::kWhite, kSlotPlaces[s].x, kSlotPlaces[s].y, label);
  }
  gfx::SetDrawColour(colour::kOrange);
  gfx::DrawLine(71, 16, 314, 16);
  gfx::DrawLine(71, 50, 314, 50);
  for (const Entry& entry : kEntries) DrawAt(colour::kWhite, kEntryX, entry.y, entry.text);
  // Relies on the order of kEntries: the first entry needs a free slot, the next four need a
  // category. The last three are never dimmed, just as Offered always accepts their keys.
  for (int i = 0; i < 5; ++i) {
    const bool dimmed = i == 0 ? state.list_full : !state.any_category;
    if (dimmed) DrawAt(colour::kBlack, kDimX, kEntries[i].y, kEntries[i].text);
  }
  DrawAt(colour::kWhite, 103, 180, "Press number to choose.");
}

void MainMenuLoop() {
  EditorState& state = State();
  for (;;) {
    ComputeFlags(state);
    ClearWorkArea();
    DrawMainMenu();
    std::uint8_t key = 0;
    do {
      // A key that is not offered is dropped without a beep or a redraw.
      key = toolkit::WaitKeyCode();  // an extended key acts by its scan code alone
    } while (!Offered(state, key));
    state.last_key = key;
    switch (key) {
      case platform::key::kEsc:
      case '7': state.exit_code = 1; return;
      case '8': state.exit_code = 0; return;
      case '1': CreateFromMenu(state); break;
      case '2': ChangeCategoryContent(); break;
      case '3': PrintWhichCategory(); break;
      case '4': DeleteCategory(); break;
      case '5': ChangeCategoryName(); break;
      case '6':
        DataDiskPrompt();  // after Esc the disk accepted before stays in memory
        break;
      default: break;
    }
  }
}

}  // namespace editor
