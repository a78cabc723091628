/*
 * Works out question values, awards, penalties and new scores in 64-bit integers. Awards and
 * penalties both go through Doubled, which holds the result at kMaxPoints. Only the reset and
 * QuestionValue touch the game state; the other functions depend on their arguments alone.
 */
#include "game/scoring.h"

#include <algorithm>

#include "game/game_state.h"

namespace game {
namespace {

// Beyond this shift the question value is far above any cap; shifting further is never needed.
constexpr int kWidestShift = 40;

}  // namespace

void ResetQuestionValues(GameState& state) {
  state.point_value = kPointValueAtStart;
  state.bonus_points = kBonusPointsAtStart;
  state.doubling_count = 0;
}

std::int64_t QuestionValueOf(std::int64_t point_value, std::int64_t bonus, int doublings) {
  // Shifting by a negative count or by 64 and more is undefined, so the count is clamped first.
  const int shift = std::clamp(doublings, 0, kWidestShift);
  return point_value + bonus * (std::int64_t{1} << shift);
}

std::int64_t QuestionValue() {
  const GameState& state = State();
  return QuestionValueOf(state.point_value, state.bonus_points, state.doubling_count);
}

std::int64_t Doubled(std::int64_t value, int doublings) {
  value = std::clamp<std::int64_t>(value, 0, kMaxPoints);
  // Stopping at the cap keeps huge counts cheap: 50 doubled 11 times would be 102400 and ends at
  // 99999.
  for (int i = 0; i < doublings && value > 0 && value < kMaxPoints; ++i) {
    value = std::min(value * 2, kMaxPoints);
  }
  return value;
}

Award AwardFor(std::int64_t point_value, std::int64_t bonus, int doublings) {
  bonus = std::clamp<std::int64_t>(bonus, 0, kMaxPoints);
  point_value = std::clamp<std::int64_t>(point_value, 0, kMaxPoints);
  // Bonus 50 with 3 doublings gives 400 - 50 = 350 extra; with point value 100 the total is 500.
  const std::int64_t extra = Doubled(bonus, doublings) - bonus;
  return {extra, std::min(extra + point_value + bonus, kMaxPoints)};
}

std::int64_t PenaltyFor(int doublings) { return Doubled(kBasePenalty, doublings); }

std::int64_t ScoreAfterPenalty(std::int64_t score, std::int64_t penalty) {
  return score > penalty ? std::min(score - penalty, kMaxScore) : 0;
}

std::int64_t ScoreAfterAward(std::int64_t score, std::int64_t award) {
  return std::clamp<std::int64_t>(score + std::max<std::int64_t>(award, 0), 0, kMaxScore);
}

std::int64_t CountUpStep(std::int64_t total) {
  // Rounds up, so 601 points move by 2; the minimum of 1 covers a total of 0.
  return std::max<std::int64_t>(1, (total + kCountUpSteps - 1) / kCountUpSteps);
}

}  // namespace game
