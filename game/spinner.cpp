#include "game/spinner.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "game/game_state.h"
#include "platform/clock.h"
#include "platform/speaker.h"
#include "toolkit/graphics.h"
#include "toolkit/random.h"

namespace game {
namespace {

constexpr std::string_view kBullet = "\x07";  // the marker: character 7 of the 8x8 font
constexpr int kCell = 8;                      // one character of the 8x8 font

// Marker colours.
constexpr int kMoving = 3;
constexpr int kStopped = 2;
constexpr int kErase = 0;  // the ring lies on black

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

MarkerSpot MarkerPosition(int place) {
  if (place <= 33) return {28 + kCell * (place - 1), 22, false};   // top row, rightwards
  if (place <= 37) return {297, 30 + kCell * (place - 34), true};  // right column, down
  if (place <= 70) return {284 - kCell * (place - 38), 61, false};  // bottom row, leftwards
  return {30, 54 - kCell * (place - 71), true};                     // left column, up
}

int SquareOfPlace(int place) {
  if (place <= 13) return 1;
  if (place <= 20) return kMysterySquare;
  if (place <= 35) return 2;
  if (place <= 50) return 3;
  if (place <= 57) return kMysterySquare;
  if (place <= 72) return 4;
  return 1;  // 73 and 74, the top of the left column
}

int NextPlace(int place) { return place >= kRingPlaces || place < 1 ? 1 : place + 1; }

void DrawMarker(int place, int colour) {
  const MarkerSpot spot = MarkerPosition(place);
  gfx::SetDrawColour(colour);
  gfx::SelectFont(gfx::Font::Default8x8,
                  spot.vertical ? gfx::Direction::Vertical : gfx::Direction::Horizontal, 1);
  gfx::DrawText(spot.x, spot.y, kBullet);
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
    DrawMarker(place, kMoving);
    UpdateSquare(place);
    Click();
    if (const int ms = StepPause(s, pause); ms > 0) platform::Delay(ms);
    DrawMarker(place, kErase);
  }
  DrawMarker(place, kStopped);
  state.spinner_position = static_cast<std::uint16_t>(place);
}

void Spin() { SpinSteps(toolkit::Random(kSpinStepChoices) + kMinSpinSteps); }

}  // namespace game
