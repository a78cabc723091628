// The two regions of the editor frame that every editor screen redraws, and the start of a menu
// screen in them.
#pragma once

#include <string_view>

namespace editor {

// The work area, x 69..316, y 3..188: filled with black.
void ClearWorkArea();
// The left panel under the picture, x 0..68, y 51..188: filled with white.
void FillLeftPanel();
// A menu's screen, both regions cleared and the menu named on the left panel: `name` over
// " MENU". The menu writes its entries into the work area.
void StartMenuScreen(std::string_view name);

}  // namespace editor
