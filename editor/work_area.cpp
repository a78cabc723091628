#include "editor/work_area.h"

#include "toolkit/colours.h"
#include "toolkit/editor_frame.h"
#include "toolkit/graphics.h"

namespace editor {
namespace {

void Fill(const toolkit::ScreenRect& rect, int colour) {
  gfx::SetFillColour(colour);
  gfx::FillBar(rect.x1, rect.y1, rect.x2, rect.y2);
}

}  // namespace

void ClearWorkArea() { Fill(toolkit::kEditorWorkArea, colour::kBlack); }

void FillLeftPanel() { Fill(toolkit::kEditorLeftPanel, colour::kWhite); }

}  // namespace editor
