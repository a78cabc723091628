#include "game/mystery.h"

#include <algorithm>
#include <string_view>

#include "game/board.h"
#include "game/game_state.h"
#include "platform/clock.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"
#include "toolkit/random.h"

namespace game {
namespace {

struct OutcomeText {
  int x, y;
  std::string_view text;  // leading blanks place the shorter texts under the title
};
constexpr OutcomeText kOutcomeTexts[5] = {
    {0, 0, ""},
    {70, 110, "   Double point value"},
    {60, 110, "Lose point value and turn"},
    {70, 110, "       Lose turn"},
    {70, 110, "    Add 100 points"},
};

constexpr std::int32_t kAddedPoints = 100;

}  // namespace

void ApplyMysteryOutcome(int outcome) {
  GameState& state = State();
  switch (outcome) {
    case kDoublePointValue: {
      // A doubling that would lift the question value past what its fields show is not made:
      // the value stays at its top.
      const std::int64_t doubled = QuestionValueOf(std::int64_t{state.point_value} * 2,
                                                   state.bonus_points, state.doubling_count + 1);
      if (doubled <= kQuestionValueCap) {
        state.point_value *= 2;
        ++state.doubling_count;
      }
      break;
    }
    case kLosePointValueAndTurn: {
      state.square = 0;
      const int side = CurrentSide(state);
      std::int32_t& score = state.scores[static_cast<std::size_t>(side)];
      score = static_cast<std::int32_t>(std::max<std::int64_t>(0, score - QuestionValue()));
      ShowScore(side, score);
      gfx::SetDrawColour(kInk);
      ResetQuestionValues(state);
      break;
    }
    case kLoseTurn:
      state.square = 0;
      ResetQuestionValues(state);
      break;
    case kAddHundredPoints: {
      // Raised up to the cap at most.
      const std::int64_t room = std::max<std::int64_t>(0, kQuestionValueCap - QuestionValue());
      state.point_value += static_cast<std::int32_t>(std::min<std::int64_t>(kAddedPoints, room));
      break;
    }
    default: break;
  }
}

void RunMysteryBox() {
  GameState& state = State();
  toolkit::OpenBox(kPaper, kMysteryBoxRect, "");
  // 1..8 folded onto 1..4.
  int outcome = toolkit::Random(8) + 1;
  if (outcome > 4) outcome -= 4;
  state.mystery_outcome = static_cast<std::uint8_t>(outcome);
  gfx::SetDrawColour(kInk);
  gfx::DrawText(115, 80, "Mystery box");
  const OutcomeText& shown = kOutcomeTexts[outcome];
  gfx::DrawText(shown.x, shown.y, shown.text);
  // The box stays twice the speed value in milliseconds.
  platform::Delay(state.speed_value);
  platform::Delay(state.speed_value);
  toolkit::CloseBox(kMysteryBoxRect);
  ApplyMysteryOutcome(outcome);
}

}  // namespace game
