// The arithmetic of scoring a question: what a right answer adds, what a wrong one costs, and
// how the score moves. Held in 64 bits and saturated, so no run of mystery-box doublings can wrap
// a total into a wrong score.
#pragma once

#include <cstdint>

namespace game {

struct GameState;

// Awards and penalties stop here: the points box shows five digits.
inline constexpr std::int64_t kMaxPoints = 99'999;
// Scores stop here: the score fields show six digits.
inline constexpr std::int64_t kMaxScore = 999'999;

// The values every question starts from, and the penalty before doublings.
inline constexpr std::int32_t kPointValueAtStart = 100;
inline constexpr std::int16_t kBonusPointsAtStart = 50;
inline constexpr std::int64_t kBasePenalty = 50;

// Point value, bonus points and doubling count back to what every question starts from.
void ResetQuestionValues(GameState& state);

// The question value: point value + bonus points * 2^doublings (a negative count doubles
// nothing). Held wide so that it never wraps.
std::int64_t QuestionValueOf(std::int64_t point_value, std::int64_t bonus, int doublings);
// The question value of the game state's scoring fields.
std::int64_t QuestionValue();

// value * 2^doublings for value >= 0, saturated at kMaxPoints (a negative count doubles nothing).
std::int64_t Doubled(std::int64_t value, int doublings);

// What a right answer adds with bonus points b left, the point value and the doubling count.
struct Award {
  std::int64_t extra;  // what the doublings add to the bonus: b * 2^d - b
  std::int64_t total;  // extra + point value + b, at most kMaxPoints
};
Award AwardFor(std::int64_t point_value, std::int64_t bonus, int doublings);

// What a wrong answer costs: 50 * 2^doublings, at most kMaxPoints.
std::int64_t PenaltyFor(int doublings);

// A score never drops below 0 and never rises above kMaxScore.
std::int64_t ScoreAfterPenalty(std::int64_t score, std::int64_t penalty);
std::int64_t ScoreAfterAward(std::int64_t score, std::int64_t award);

// The count-up of an award moves this many points per chirp: 1 for every award up to
// kCountUpSteps points, and for larger (doubled) awards as many as keep the count-up within
// kCountUpSteps chirps.
inline constexpr std::int64_t kCountUpSteps = 600;
std::int64_t CountUpStep(std::int64_t total);

}  // namespace game
