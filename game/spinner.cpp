#include "game/spinner.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/board_layout.h"
#include "game/game_state.h"
#include "platform/clock.h"
#include "platform/speaker.h"
#include "toolkit/graphics.h"
#include "toolkit/random.h"

namespace game {
namespace {

// The click of one step: two 10 ms tones.
constexpr int kClickHighHz = 500;
constexpr int kClickLowHz = 400;
constexpr int kClickMs = 10;

// The slowing down: steps with fewer than 70 left pause, first by 2 ms more each step, then
// (from 25 steps left) by 5 ms more.
constexpr int kFirstPause = 5;
constexpr int kSlowSteps = 69;
constexpr int kFineSlowUntil = 25;
constexpr int kFineStep = 2;
constexpr int kCoarseStep = 5;

void Click() {
  platform::Sound(kClickHighHz);
  platform::Delay(kClickMs);
  platform::Sound(kClickLowHz);
  platform::Delay(kClickMs);
  platform::NoSound();
}

// Moves the current square to the one of the place, flipping the labels of both.
void UpdateSquare(int place) {
  GameState& state = State();
  const int square = SquareOfPlace(place);
  if (square == state.square) return;
  InvertLabel(state.square);
  InvertLabel(square);
  state.square = static_cast<std::uint8_t>(square);
}

}  // namespace

int NextPlace(int place) { return place >= kRingPlaces || place < 1 ? 1 : place + 1; }

void DrawMarker(int place, int colour) {
  const MarkerSpot spot = MarkerPosition(place);
  gfx::SetDrawColour(colour);
  gfx::SelectFont(gfx::Font::Default8x8,
                  spot.vertical ? gfx::Direction::Vertical : gfx::Direction::Horizontal, 1);
  gfx::DrawText(spot.x, spot.y, std::string_view(&kMarker, 1));
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
}

void InvertLabel(int square) {
  if (square < 1 || square > kBoardCategories) return;
  const BoardField& f = kCategoryLabels[square];
  std::vector<std::uint8_t> pixels(gfx::ImageBytes(f.x1, f.y1, f.x2, f.y2));
  gfx::SaveImage(f.x1, f.y1, f.x2, f.y2, pixels);
  gfx::DrawImage(f.x1, f.y1, pixels, gfx::PutMode::Invert);
}

int StepPause(int steps_left, int& pause) {
  if (steps_left > kSlowSteps) return 0;
  const int this_pause = pause;
  pause += steps_left > kFineSlowUntil ? kFineStep : kCoarseStep;
  return this_pause;
}

void SpinSteps(int steps) {
  GameState& state = State();
  int pause = kFirstPause;
  // A position outside the ring (never stored by the game) counts as place 1.
  const int start = state.spinner_position >= 1 && state.spinner_position <= kRingPlaces
                        ? state.spinner_position
                        : 1;
  // The first step lands on the marker's own place again, so s steps end at start + s - 1.
  int place = steps > 0 ? start - 1 : start;
  for (int s = steps; s > 0; --s) {
    place = NextPlace(place);
    DrawMarker(place, kMarkerMoving);
    UpdateSquare(place);
    Click();
    if (const int ms = StepPause(s, pause); ms > 0) platform::Delay(ms);
    DrawMarker(place, kMarkerErased);
  }
  DrawMarker(place, kMarkerStopped);
  state.spinner_position = static_cast<std::uint16_t>(place);
}

void Spin() { SpinSteps(toolkit::Random(kSpinStepChoices) + kMinSpinSteps); }

}  // namespace game
