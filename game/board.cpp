#include "game/board.h"

#include "toolkit/graphics.h"

namespace game {

void FillField(const BoardField& field, int colour) {
  gfx::SetFillColour(colour);
  gfx::FillBar(field.x1, field.y1, field.x2, field.y2);
}

}  // namespace game
