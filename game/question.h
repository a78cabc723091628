// Asking one question, and the board fields of scores, points and bonus.
#pragma once

#include <cstdint>

namespace game {

// Asks question q (1..50) of board category k (1..4) for the current side and scores it.
void AskQuestion(int k, int q);

// The score field of side 1 (s == 1) or side 2 (otherwise), 6 wide.
void ShowScore(int side, std::int64_t score);
// The points box, 5 wide.
void ShowPoints(std::int64_t points);
// n diamonds in colour 2 from the start of the board's bonus bar.
void DrawBonusBar(int count);

// Plays right-answer tune t (1..4): its first string, a change of the animation frame, its
// second string.
void PlayRightAnswerTune(int t);
// Shows the other of the two right-answer pictures (3 and 4).
void ToggleAnimationFrame();

// Timing of a question on our machines.
// One bonus point drops every kBonusTickMs while a question waits: 50 points give 15 seconds.
inline constexpr int kBonusTickMs = 300;
// The click when a diamond of the bonus strip goes: 40 Hz, long enough to be heard.
inline constexpr int kTickClickHz = 40;
inline constexpr int kTickClickMs = 5;
// One chirp of the points count: 440 Hz then 450 Hz, each this long, then silence.
inline constexpr int kChirpToneMs = 2;
// The silence after each chirp while the score counts up (the time the two fields take to draw).
inline constexpr int kCountStepMs = 4;

}  // namespace game
