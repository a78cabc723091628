/*
 * Blanks the board's label, name and score fields, shows the menu box and waits for a choice,
 * which it passes on only through the screen state that the top-level loop reads.
 */
#include "game/main_menu.h"

#include "game/board.h"
#include "game/game_state.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace game {

void MainMenu() {
  GameState& state = State();
  for (int i = 1; i <= kBoardCategories; ++i) FillField(kCategoryLabels[i], kLabelColour);
  FillField(kNameFields[1], kNameColour);
  // SamePlayers draws the names again when the same players go on, because they are wiped here.
  FillField(kSide2NameClear, kNameColour);
  FillField(kScoreFields[1], kScoreColour);
  FillField(kScoreFields[2], kScoreColour);

  toolkit::OpenBox(kPaper, kMenuRect, "");
  gfx::SetDrawColour(kInk);
  gfx::DrawText(90, 56, "1  Play Game");
  gfx::DrawText(90, 72, "2  Create Content");
  gfx::DrawText(90, 88, "3  Quit");
  gfx::DrawText(70, 110, "Press number to choose.");
  std::uint8_t key = toolkit::WaitKeyCode();
  while (key != '1' && key != '2' && key != '3') {
    toolkit::Beep();
    key = toolkit::WaitKeyCode();
  }
  toolkit::CloseBox(kMenuRect);
  switch (key) {
    case '1': state.screen_state = kChoosePlayers; break;
    case '2': state.screen_state = kCreateContent; break;
    // Only '3' gets here, as the loop above lets no other key through.
    default: state.screen_state = kEndProgram; break;
  }
}

}  // namespace game
