// The mystery box square.
#pragma once

#include <cstdint>

#include "game/scoring.h"

namespace game {

// The four outcomes of the mystery box.
enum MysteryOutcome : std::uint8_t {
  kNoMystery = 0,
  kDoublePointValue = 1,
  kLosePointValueAndTurn = 2,
  kLoseTurn = 3,
  kAddHundredPoints = 4,
};

// The highest question value the mystery box raises a question to: the question value field and
// the points box show five digits, as awards and penalties stop there too.
inline constexpr std::int64_t kQuestionValueCap = kMaxPoints;

// Draws, shows and applies one of the four outcomes; sets the mystery outcome.
void RunMysteryBox();

// Applies an outcome to the game state (and the current side's score field); the mystery
// outcome field is set by RunMysteryBox.
void ApplyMysteryOutcome(int outcome);

}  // namespace game
