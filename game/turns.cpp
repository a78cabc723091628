#include "game/turns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/records.h"
#include "game/board.h"
#include "game/game_state.h"
#include "game/mystery.h"
#include "game/question.h"
#include "game/question_deck.h"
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

// What the question on offer now gives when answered right at once.
std::int64_t QuestionValueNow(const GameState& state) {
  return AwardFor(state.point_value, kBonusPointsAtStart, state.doubling_count).total;
}

void CountBestScore(GameState& state, std::int64_t value) {
  state.best_score = static_cast<std::int32_t>(std::min(state.best_score + value, kMaxScore));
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
  CountBestScore(state, QuestionValueNow(state));
  auto& deck = state.decks[static_cast<std::size_t>(k)];
  AskQuestion(k, state.rules.deal ? DealQuestion(deck, count) : toolkit::Random(count) + 1);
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

// The winner rule's line in the game-over box, centred under "Game Over".
constexpr int kGameOverCentreX = 164;
constexpr int kWinnerLineY = 89;
constexpr int kCharWidth = 8;

// A side's name as the board shows it, or "Team 1"/"Team 2" for a team without one.
std::string SideName(const GameState& state, int side) {
  const std::string& name = state.sides[static_cast<std::size_t>(side)].side_name;
  const auto last = name.find_last_not_of(' ');
  if (last == std::string::npos) return "Team " + std::to_string(side);
  return name.substr(0, last + 1);
}

}  // namespace

std::string WinnerLine(const GameState& state) {
  if (state.play_mode != kTeamPlay) {
    return "You scored " + std::to_string(state.scores[1]) + " of " +
           std::to_string(std::max(state.best_score, state.scores[1])) + ".";
  }
  if (state.scores[1] == state.scores[2]) return "The game is a draw.";
  return SideName(state, state.scores[1] > state.scores[2] ? 1 : 2) + " wins the game!";
}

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
  if (state.rules.winner) {
    const std::string line = WinnerLine(state);
    gfx::DrawText(kGameOverCentreX - kCharWidth * static_cast<int>(line.size()) / 2, kWinnerLineY,
                  line);
  }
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
  state.decks = {};
  state.best_score = 0;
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
    } else if (on_category && !teams) {
      // A plain question: raised values that are passed by carry over to the next one.
      CountBestScore(state, QuestionValueOf(kPointValueAtStart, kBonusPointsAtStart, 0));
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
