/*
 * Paints the editor's fixed surroundings back to front, without clearing the work area, and leaves
 * white fill and black drawing colour set.
 */
#include "toolkit/editor_frame.h"

#include "toolkit/colours.h"
#include "toolkit/graphics.h"

namespace toolkit {
namespace {

void Fill(const ScreenRect& r) { gfx::FillBar(r.x1, r.y1, r.x2, r.y2); }

}  // namespace

void DrawEditorFrame(const PictureBundle& editor_pictures) {
  gfx::SetFillColour(colour::kWhite);
  Fill(kEditorFramePanel);
  Fill(kEditorFrameTopEdge);
  Fill(kEditorFrameRightEdge);
  Fill(kEditorFrameBottomEdge);
  // Must follow the panel's fill, which covers this corner and would erase the picture.
  gfx::DrawImage(kEditorPictureX, kEditorPictureY, editor_pictures.Image(0), gfx::PutMode::Copy);
  gfx::SetDrawColour(colour::kBlack);
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, kEditorNoticeTextSize);
  gfx::DrawText(kEditorNoticeX, kEditorNoticeY, kEditorRightsNotice);
  // Later text would otherwise come out in the small font, as the selection outlasts this call.
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::DrawCircle(kEditorNoticeCircleX, kEditorNoticeCircleY, kEditorNoticeCircleRadius);
}

}  // namespace toolkit
