/*
 * Turns setting strings into the rules struct, and the rules into the length of one countdown
 * tick. A missing or unusable value falls back to its rule's default. The countdown in the
 * question code takes its tick from here.
 */
#include "game/classroom_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "game/scoring.h"
#include "platform/settings.h"

namespace game {
namespace {

constexpr int kMsPerSecond = 1000;

bool SaysOn(const std::optional<std::string>& value) {
  if (!value) return false;
  std::string word = *value;
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word == "on" || word == "yes";
}

int AnswerSeconds(const std::optional<std::string>& value) {
  if (!value) return kAnswerSecondsAtStart;
  const char* first = value->data();
  const char* last = first + value->size();
  int seconds = 0;
  const auto [end, error] = std::from_chars(first, last, seconds);
  // Parsing stops at the first non-digit, so "30s" yields 30 but leaves end short of last and is
  // refused; an empty string sets error.
  if (error != std::errc() || end != last || seconds < kFewestAnswerSeconds ||
      seconds > kMostAnswerSeconds) {
    return kAnswerSecondsAtStart;
  }
  return seconds;
}

}  // namespace

ClassroomRules ReadClassroomRules(const SettingLookup& lookup) {
  ClassroomRules rules;
  rules.deal = SaysOn(lookup("deal"));
  rules.show_answer = SaysOn(lookup("show-answer"));
  rules.answer_seconds = AnswerSeconds(lookup("answer-time"));
  rules.winner = SaysOn(lookup("winner"));
  return rules;
}

ClassroomRules ReadClassroomRules() { return ReadClassroomRules(platform::SettingValue); }

int BonusTickMs(const ClassroomRules& rules) {
  // Clamped here too, since a rules struct can be filled without the reader; 15 seconds give 15 *
  // 1000 / 50 = 300 ms.
  const int seconds = std::clamp(rules.answer_seconds, kFewestAnswerSeconds, kMostAnswerSeconds);
  return seconds * kMsPerSecond / kBonusPointsAtStart;
}

}  // namespace game
