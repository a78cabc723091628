// The spinner: a marker that runs round the ring of 74 places about the four category labels
// and stops on a square (a category label or one of the two mystery boxes).
#pragma once

#include "game/board_layout.h"

namespace game {

// Steps of one spin: 70 to 129; only the last 69 slow down.
inline constexpr int kMinSpinSteps = 70;
inline constexpr int kSpinStepChoices = 60;

// The place after p, clockwise; 74 is followed by 1.
int NextPlace(int place);

// The marker of a place in a colour (kMarkerMoving, kMarkerStopped, or kMarkerErased).
void DrawMarker(int place, int colour);
// Shows category label 1..4 in inverse colours, or back again; 0 and 5 have no label.
void InvertLabel(int square);
// The pause before erasing the marker, for the step with s steps left (0 for the fast start).
// `pause` carries the growing pause from step to step.
int StepPause(int steps_left, int& pause);

// Runs the marker for `steps` steps with their clicks and pauses, keeping the square (and the
// inverted labels) up to date; leaves the marker stopped and stores where it stopped. The
// first step lands on the marker's own place, so s steps from place x stop at x + s - 1.
void SpinSteps(int steps);
// One spin of random length.
void Spin();

}  // namespace game
