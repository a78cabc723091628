#include "game/turns.h"

#include "content/records.h"
#include "game/board.h"
#include "game/game_state.h"
#include "game/mystery.h"
#include "game/question.h"
#include "game/scoring.h"
#include "game/spinner.h"
#include "platform/keyboard.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"
#include "toolkit/random.h"

namespace game {
namespace {

constexpr int kLastTurn = 20;  // the game ends when the turn number reaches 21

// The outlines around the "Player: " line of the two prompts.
constexpr BoardField kSpacePromptOutline = {78, 76, 246, 88};
constexpr BoardField kPlayOrPassOutline = {78, 145, 246, 157};

void DrawOutline(const BoardField& f) {
  gfx::SetDrawColour(kOutline);
  gfx::DrawFrame(f.x1, f.y1, f.x2, f.y2);
}

// Waits for the space bar (go on: true) or Esc (stop: false); other keys are ignored.
bool SpaceBarPrompt() {
  toolkit::OpenBox(kPaper, kSpacePromptRect, "");
  DrawOutline(kSpacePromptOutline);
  gfx::SetDrawColour(kInk);
  gfx::DrawText(88, 79, "Player: " + CurrentPlayerName());
  gfx::DrawText(50, 100, "Press SPACEBAR for question.");
  platform::DosKey key;
  do {
    key = toolkit::WaitKey();
  } while (key.extended || (key.code != platform::key::kSpace && key.code != platform::key::kEsc));
  toolkit::CloseBox(kSpacePromptRect);
  return key.code == platform::key::kSpace;
}

// Play ("1": true) or pass ("2": false); every other key, Esc too, is ignored.
bool PlayOrPassPrompt() {
  const GameState& state = State();
  toolkit::OpenBox(kPaper, kPlayOrPassRect, "");
  DrawOutline(kPlayOrPassOutline);
  gfx::SetDrawColour(kInk);
  gfx::SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Top);
  const bool on_category = state.square >= 1 && state.square <= kBoardCategories;
  gfx::DrawText(155, 78, on_category ? state.board_category_names[state.square] : "Mystery Box");
  gfx::DrawText(145, 98, "1  Play");
  gfx::DrawText(145, 118, "2  Pass");
  gfx::SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
  gfx::DrawText(88, 148, "Player: " + CurrentPlayerName());
  gfx::DrawText(74, 170, "Press number to choose.");
  platform::DosKey key;
  do {
    key = toolkit::WaitKey();
  } while (key.extended || (key.code != '1' && key.code != '2'));
  toolkit::CloseBox(kPlayOrPassRect);
  return key.code == '1';
}

// A question of board category k. A category without questions has nothing to ask: the turn
// passes as an unanswered question would (nothing scored, the raised values spent), with the
// error beep so the player hears why.
void PlayCategory(int k) {
  GameState& state = State();
  const int count = content::QuestionCount(state.board_categories[k].count_text);
  if (count < 1) {
    toolkit::Beep();
    ResetQuestionValues(state);
    return;
  }
  AskQuestion(k, toolkit::Random(count) + 1);
  toolkit::Randomize();
}

void GameOver() {
  GameState& state = State();
  OpenGameOverBox();
  toolkit::WaitKey();
  toolkit::CloseBox(kGameOverRect);
  FillField(kCharacterStage, kStageColour);
  ShowCharacter(1);  // side 1 opens the next game
  DrawBonusBar(kBonusBarDiamonds);
  state.turn_number = 1;
  ResetQuestionValues(state);
  ShowTurnAndValue();
  gfx::SetFillColour(kPaper);
  state.screen_state = kMainMenu;
}

// The next player of the current side (a side without players keeps player 1), then the other
// side's turn.
void NextSide(GameState& state) {
  const int side = CurrentSide(state);
  std::uint8_t& player = state.current_player[side];
  ++player;
  if (player > state.sides[side].player_count) player = 1;
  state.current_side = static_cast<std::uint8_t>(side == 1 ? 2 : 1);
}

}  // namespace

std::string CurrentPlayerName() {
  const GameState& state = State();
  if (state.play_mode != kTeamPlay) return state.sides[1].side_name;
  const int side = CurrentSide(state);
  const int player = state.current_player[side];
  if (player < 1 || player > kPlayersPerSide) return {};
  return state.sides[side].player_names[player];
}

void OpenGameOverBox() {
  const GameState& state = State();
  toolkit::OpenBox(kPaper, kGameOverRect, "");
  gfx::SetDrawColour(kInk);
  gfx::DrawText(128, 79, "Game Over");
  gfx::DrawText(60, 100, "Press any key to continue.");
  if (state.scores[1] != 0 || state.scores[2] != 0) {
    gfx::DrawImage(kGameOverPictureSpot.x, kGameOverPictureSpot.y,
                   state.pictures.Image(kGameOverPicture), gfx::PutMode::Copy);
  }
}

void RunGame() {
  GameState& state = State();
  const bool teams = state.play_mode == kTeamPlay;
  ShowScore(1, 0);
  if (teams) ShowScore(2, 0);

  state.current_side = 1;
  state.current_player[1] = 1;
  state.current_player[2] = 1;
  state.turn_number = 1;
  ResetQuestionValues(state);
  ShowTurnAndValue();
  int pass_count = 0;  // every second pass on a category in team play uses up a turn

  do {
    state.mystery_outcome = kNoMystery;
    ShowCharacter(CurrentSide(state));
    DrawBonusBar(kBonusBarDiamonds);
    if (!SpaceBarPrompt()) {
      state.screen_state = kMainMenu;
      return;
    }
    Spin();
    const bool on_category = state.square >= 1 && state.square <= kBoardCategories;
    if (PlayOrPassPrompt()) {
      if (on_category) {
        PlayCategory(state.square);
      } else if (state.square == kMysterySquare) {
        RunMysteryBox();
      }
    } else if (teams && on_category) {
      if (++pass_count == 2) {
        pass_count = 0;
      } else {
        --state.turn_number;  // this pass is free
      }
    }
    if (state.square != kMysterySquare) ++state.turn_number;
    if (state.turn_number != kLastTurn + 1) ShowTurnAndValue();
    if (teams && state.mystery_outcome != kDoublePointValue &&
        state.mystery_outcome != kAddHundredPoints) {
      NextSide(state);
    }
  } while (state.turn_number <= kLastTurn);
  GameOver();
}

}  // namespace game
