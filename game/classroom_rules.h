// The classroom rules: optional changes to how a game plays, all off unless a teacher turns them
// on in the settings file or by flags. With every rule off the game plays as it always has.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// How long the bonus countdown runs unless a rule says otherwise, and the range a rule may ask.
inline constexpr int kAnswerSecondsAtStart = 15;
inline constexpr int kFewestAnswerSeconds = 5;
inline constexpr int kMostAnswerSeconds = 240;

struct ClassroomRules {
  bool deal = false;         // each category's questions dealt from a shuffled deck
  bool show_answer = false;  // the right answer's row outlined after a wrong answer or time-out
  int answer_seconds = kAnswerSecondsAtStart;  // the bonus countdown's length
  bool winner = false;                         // the game-over box names the winner
};

// A setting by its key, or nothing when no file, flag or variable gives it.
using SettingLookup = std::function<std::optional<std::string>(std::string_view key)>;

// The rules from the settings: "on" or "yes" turns a rule on, anything else leaves it off; an
// answer time that is not a whole number of seconds from 5 to 240 keeps 15 (the settings reader
// reports such values).
ClassroomRules ReadClassroomRules(const SettingLookup& lookup);
// The same from the program's own settings.
ClassroomRules ReadClassroomRules();

// The time between two drops of the bonus points: the countdown's 50 points spread over the
// answer time.
int BonusTickMs(const ClassroomRules& rules);

}  // namespace game
