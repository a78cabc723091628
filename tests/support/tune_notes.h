// The right-answer tunes as a listener writes them down, note by note, for tests that check
// what the speaker played: C4 523, D4 587, G3 392, A3 440, B3 494, F#3 370 Hz.
#pragma once

#include <vector>

namespace testing_support {

// One note or pause of a tune string: its length as a note value (4 a quarter) and how much of
// it sounds, in eighths.
struct TuneStep {
  int hz;  // 0: a pause
  int length;
  int articulation;
};

// Tunes 1 to 4 at [0..3], each two strings played one after the other.
inline const std::vector<std::vector<TuneStep>> kRightAnswerTuneStrings[4] = {
    {{{523, 6, 7}, {587, 6, 7}, {523, 6, 7}}, {{440, 6, 7}, {0, 4, 0}, {392, 8, 7}}},
    {{{392, 7, 7}, {440, 7, 7}, {494, 7, 7}}, {{523, 7, 7}, {392, 7, 7}, {0, 4, 0}, {523, 8, 7}}},
    {{{523, 7, 7}, {494, 7, 7}, {440, 7, 7}, {392, 7, 7}}, {{392, 7, 7}, {0, 4, 0}, {523, 8, 7}}},
    {{{523, 7, 7}, {392, 7, 7}, {523, 7, 7}},
     {{392, 7, 7}, {392, 7, 7}, {0, 6, 0}, {392, 7, 8}, {370, 7, 8}}},
};

}  // namespace testing_support
