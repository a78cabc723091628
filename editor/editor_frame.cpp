/*
 * Paints the editor's frame in one fixed order: the white bars first, then the picture on the left
 * panel and the rights notice on the bottom edge, which a later bar would paint over. The 8x8 font
 * is left selected at the end.
 */
#include "editor/editor_frame.h"

#include "toolkit/colours.h"
#include "toolkit/graphics.h"

namespace editor {
namespace {

void Fill(const toolkit::ScreenRect& r) { gfx::FillBar(r.x1, r.y1, r.x2, r.y2); }

}  // namespace

void DrawEditorFrame(const toolkit::PictureBundle& editor_pictures) {
  gfx::SetFillColour(colour::kWhite);
  Fill(kFramePanel);
  Fill(kFrameTopEdge);
  Fill(kFrameRightEdge);
  Fill(kFrameBottomEdge);
  gfx::DrawImage(kPictureX, kPictureY, editor_pictures.Image(0), gfx::PutMode::Copy);
  gfx::SetDrawColour(colour::kBlack);
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, kNoticeTextSize);
  gfx::DrawText(kNoticeX, kNoticeY, kRightsNotice);
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::DrawCircle(kNoticeCircleX, kNoticeCircleY, kNoticeCircleRadius);
}

}  // namespace editor
