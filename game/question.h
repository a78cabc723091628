// Asking one question: the countdown, the judging, the tunes and the scoring.
#pragma once

#include <cstdint>

namespace game {

// Asks question q (1..50) of board category k (1..4) for the current side and scores it.
void AskQuestion(int k, int q);

// Opens the white result box with picture 2, 3 or 4 in it; closing kResultBoxRect removes it.
void OpenResultBox(int picture);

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
