/*
 * Paints the two regions of the editor frame and starts menu screens in them. Fill leaves its
 * colour set, so the order of calls decides which fill colour remains.
 */
#include "editor/work_area.h"

#include "editor/editor_frame.h"
#include "editor/screen_text.h"
#include "toolkit/colours.h"
#include "toolkit/graphics.h"

namespace editor {
namespace {

void Fill(const toolkit::ScreenRect& rect, int colour) {
  gfx::SetFillColour(colour);
  gfx::FillBar(rect.x1, rect.y1, rect.x2, rect.y2);
}

}  // namespace

void ClearWorkArea() { Fill(kWorkArea, colour::kBlack); }

void FillLeftPanel() { Fill(kLeftPanel, colour::kWhite); }

void StartMenuScreen(std::string_view name) {
  FillLeftPanel();
  // Cleared second, so the fill colour ends up black.
  ClearWorkArea();
  DrawAt(colour::kBlack, 10, 58, name);
  DrawAt(colour::kBlack, 10, 68, " MENU");
}

}  // namespace editor
