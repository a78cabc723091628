/*
 * Builds the title screen in layers, the picture file first, then black labels, then an image from
 * the bundle, so each layer overwrites what lies under it.
 */
#include "toolkit/game_title.h"

#include "platform/files.h"
#include "platform/program.h"
#include "toolkit/colours.h"
#include "toolkit/graphics.h"
#include "toolkit/pcx.h"

namespace toolkit {

void DrawGameTitle(const PictureBundle& game_pictures) {
  const PcxResult title = ShowPcx(kTitlePictureFile);
  switch (title.status) {
    // A missing file does not stop the game: the labels and image then land on whatever the screen
    // already holds.
    case PcxStatus::kShown:
    case PcxStatus::kTruncatedRun:
    case PcxStatus::kNoFile:
      break;
    case PcxStatus::kFileError:
      platform::FatalFileError(title.dos_code);
    case PcxStatus::kReadError:
      platform::Exit(kTitleReadErrorExit);
  }
  // Alignment is not set here, so the label positions depend on the last SetTextAlign call.
  gfx::SetDrawColour(colour::kBlack);
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::DrawText(kGameNameX, kGameNameY, "QUIMBALY Trivia Game");
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, kTitleSmallTextSize);
  gfx::DrawText(kGameNoticeX, kGameNoticeY, kGameRightsNotice);
  gfx::DrawText(kBonusLabelX, kBonusLabelY, "Bonus Points");
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::DrawText(kScoreLabel1X, kScoreLabelY, "SCORE");
  gfx::DrawText(kScoreLabel2X, kScoreLabelY, "SCORE");
  // Copy also writes colour 0, so the image's whole rectangle hides what was there.
  gfx::DrawImage(kCharacterX, kCharacterY, game_pictures.Image(0), gfx::PutMode::Copy);
}

}  // namespace toolkit
