/*
 * Paints the board in layers: the title picture goes down first, then the labels and the character
 * over it. The order matters, because a picture drawn later would cover them.
 */
#include "game/title_board.h"

#include "game/board_layout.h"
#include "platform/files.h"
#include "platform/program.h"
#include "toolkit/colours.h"
#include "toolkit/graphics.h"
#include "toolkit/pcx.h"

namespace game {

void DrawTitleBoard(const toolkit::PictureBundle& game_pictures) {
  const toolkit::PcxResult title = toolkit::ShowPcx(kTitlePictureFile);
  // A missing file or a truncated run still lets the board be finished. The two failing cases need
  // no break, since their calls end the program.
  switch (title.status) {
    case toolkit::PcxStatus::kShown:
    case toolkit::PcxStatus::kTruncatedRun:
    case toolkit::PcxStatus::kNoFile: break;
    case toolkit::PcxStatus::kFileError: platform::FatalFileError(title.dos_code);
    case toolkit::PcxStatus::kReadError: platform::Exit(kTitleReadErrorExit);
  }
  gfx::SetDrawColour(colour::kBlack);
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::DrawText(kGameNameX, kGameNameY, "QUIMBALY Trivia Game");
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, kTitleSmallTextSize);
  gfx::DrawText(kNoticeX, kNoticeY, kRightsNotice);
  gfx::DrawText(kBonusLabelX, kBonusLabelY, "Bonus Points");
  // The notice and the bonus label left the small font selected.
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::DrawText(kScoreLabel1X, kScoreLabelY, "SCORE");
  gfx::DrawText(kScoreLabel2X, kScoreLabelY, "SCORE");
  gfx::DrawImage(kCharacterSpot.x, kCharacterSpot.y, game_pictures.Image(kSide1Picture),
                 gfx::PutMode::Copy);
}

}  // namespace game
