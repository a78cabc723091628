#include "game/board.h"

#include "toolkit/graphics.h"

namespace game {

void FillField(const BoardField& field, int colour) {
  gfx::SetFillColour(colour);
  gfx::FillBar(field.x1, field.y1, field.x2, field.y2);
}

std::string Padded(std::int64_t n, std::size_t width) {
  std::string text = std::to_string(n);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace game
