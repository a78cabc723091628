#include "editor/work_area.h"

#include "editor/editor_frame.h"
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

}  // namespace editor
