/*
 * Sets the drawing colour, then draws; that colour stays set afterwards.
 */
#include "editor/screen_text.h"

#include "toolkit/graphics.h"

namespace editor {

void DrawAt(int colour, int x, int y, std::string_view text) {
  gfx::SetDrawColour(colour);
  gfx::DrawText(x, y, text);
}

}  // namespace editor
