/*
 * Runs the program from start-up to exit code. StartUp fills the one shared GameState, then
 * RunScreenStates keeps calling the screen that screen_state names. The screens are called without
 * arguments and steer the loop by changing that state, until it reads kEndProgram.
 */
#include "game/trivia.h"

#include "content/datadisk.h"
#include "game/board_layout.h"
#include "game/category_select.h"
#include "game/classroom_rules.h"
#include "game/game_state.h"
#include "game/main_menu.h"
#include "game/player_setup.h"
#include "game/title_board.h"
#include "game/turns.h"
#include "platform/files.h"
#include "toolkit/display.h"
#include "toolkit/graphics.h"
#include "toolkit/music.h"
#include "toolkit/pictures.h"
#include "toolkit/primitives.h"
#include "toolkit/random.h"

namespace game {
namespace {

constexpr const char* kGamePictureFile = "gamepics.img";

void StartUp(GameState& state) {
  // Wipes every field, so the rules, pictures and drives have to be filled in after this.
  state = GameState{};
  state.rules = ReadClassroomRules();
  toolkit::Randomize();
  toolkit::StartMusic();

  // The pictures are read before graphics start, so a missing bundle is reported on the text
  // screen.
  if (int rc = toolkit::ReadPictureBundle(kGamePictureFile, kGamePictureCount, state.pictures);
      rc != 0) {
    platform::FatalFileError(rc);
  }
  state.speed_value = toolkit::StartDisplay(toolkit::DisplayUser::Game);
  if (int rc = content::ReadDataDiskLine(state.data_drive); rc != 0) platform::FatalFileError(rc);
  state.program_drive = std::string(1, platform::ProgramDriveLetter());
  DrawTitleBoard(state.pictures);
}

void RunScreenStates(GameState& state) {
  do {
    switch (state.screen_state) {
      case kMainMenu: MainMenu(); break;
      case kChoosePlayers:
        // Once a play mode is set, coming back to this state goes to SamePlayers instead.
        if (state.play_mode == kPlayersNotChosen) {
          ChoosePlayers();
        } else {
          SamePlayers();
        }
        break;
      case kEnterNames: EnterNames(); break;
      case kSelectCategories: SelectCategories(); break;
      case kPlayGame:
        // RunGame shows zero scores but does not clear the stored ones. Square 0 has no label, so
        // the first spin has no old label to turn back.
        state.scores[1] = 0;
        state.scores[2] = 0;
        state.square = 0;
        RunGame();
        toolkit::ProgramDiskCheck(state.program_drive, state.data_drive);
        break;
      case kCreateContent:
        // TriviaMain returns this code after its usual shutdown.
        state.exit_code = 1;
        state.screen_state = kEndProgram;
        break;
      default: state.screen_state = kEndProgram; break;
    }
  } while (state.screen_state != kEndProgram);
}

}  // namespace

GameState& State() {
  // Built on the first call; references to it stay valid until the program exits.
  static GameState state;
  return state;
}

int TriviaMain() {
  GameState& state = State();
  StartUp(state);
  RunScreenStates(state);
  toolkit::ProgramDiskCheck(state.program_drive, state.data_drive);
  gfx::EndGraphics();
  // The static state outlives this function, so the images are released here.
  state.pictures.images.clear();
  return state.exit_code;
}

}  // namespace game
