/*
 * Writes values into the board's fields: a bar in the field's colour wipes the old value, then the
 * new text goes over it in black. Values come from State() or from the caller, positions from the
 * board layout. The colours and text alignment set in gfx outlast each call, so some functions
 * finish with BoxColours, while ShowScore and ShowPoints leave the field's own colours set.
 */
#include "game/board.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/scoring.h"
#include "toolkit/graphics.h"

namespace game {
namespace {

void DrawAt(const Spot& spot, std::string_view text) { gfx::DrawText(spot.x, spot.y, text); }

// Back to what the boxes over the board draw with.
void BoxColours() {
  gfx::SetFillColour(kPaper);
  gfx::SetDrawColour(kInk);
}

}  // namespace

void FillField(const BoardField& field, int colour) {
  gfx::SetFillColour(colour);
  gfx::FillBar(field.x1, field.y1, field.x2, field.y2);
}

void DrawInk(int x, int y, std::string_view text) {
  gfx::SetDrawColour(kInk);
  gfx::DrawText(x, y, text);
}

std::string Padded(std::int64_t n, std::size_t width) {
  std::string text = std::to_string(n);
  // Padded(250, 6) gives "   250"; a number wider than the field is not cut, and a minus sign
  // takes up one character.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void ShowCategoryName(int k) {
  // Entry 0 of the layout tables is a dummy, so k indexes them directly and 0 is turned away here.
  if (k < 1 || k > kBoardCategories) return;
  FillField(kCategoryLabels[k], kLabelColour);
  gfx::SetDrawColour(kFieldInk);
  DrawAt(kCategoryNameSpots[k], State().board_category_names[static_cast<std::size_t>(k)]);
  BoxColours();
}

void ShowSideName(int side) {
  if (side < 1 || side > kSides) return;
  const auto s = static_cast<std::size_t>(side);
  // The spot is the middle of the name, unlike the top-left spots elsewhere, so the alignment must
  // be put back before returning.
  gfx::SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Centre);
  FillField(kNameFields[s], kNameColour);
  gfx::SetDrawColour(kFieldInk);
  DrawAt(kNameCentres[s], State().sides[s].side_name);
  BoxColours();
  gfx::SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
}

void ShowScore(int side, std::int64_t score) {
  const int s = side == 1 ? 1 : 2;
  FillField(kScoreFields[s], kScoreColour);
  gfx::SetDrawColour(kFieldInk);
  DrawAt(kScoreSpots[s], Padded(score, kScoreWidth));
}

void ShowPoints(std::int64_t points) {
  FillField(kPointsBox, kNumberColour);
  gfx::SetDrawColour(kFieldInk);
  DrawAt(kPointsSpot, Padded(points, kPointsWidth));
}

void ShowTurnAndValue() {
  const GameState& state = State();
  FillField(kQuestionValueField, kNumberColour);
  FillField(kTurnNumberField, kNumberColour);
  gfx::SetDrawColour(kFieldInk);
  DrawAt(kTurnNumberSpot, Padded(state.turn_number, kTurnNumberWidth));
  DrawAt(kQuestionValueSpot, std::to_string(QuestionValue()));
  BoxColours();
}

void ShowCharacter(int side) {
  gfx::DrawImage(kCharacterSpot.x, kCharacterSpot.y,
                 State().pictures.Image(side == 2 ? kSide2Picture : kSide1Picture),
                 gfx::PutMode::Copy);
}

void DrawDiamonds(const Spot& row, int count, int colour) {
  gfx::SetDrawColour(colour);
  // The clamp comes before the cast: a negative count would otherwise turn into an enormous string
  // length.
  DrawAt(row,
         std::string(static_cast<std::size_t>(std::clamp(count, 0, kBonusBarDiamonds)), kDiamond));
}

void DrawBonusBar(int count) { DrawDiamonds(kBonusBar, count, kDiamondColour); }

void EraseDiamond(const Spot& row, int index) {
  gfx::SetDrawColour(kDiamondErased);
  // Index 2 on the bonus bar lies at x 98 + 8 * 2 = 114.
  gfx::DrawText(row.x + kDiamondPitch * index, row.y, std::string(1, kDiamond));
  gfx::SetDrawColour(kFieldInk);
}

}  // namespace game
