// The spinner ring: its geometry, the squares of its places, and spins with their clicks, pauses
// and inverted labels, on the headless screen and virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/board.h"
#include "game/game_state.h"
#include "game/spinner.h"
#include "platform/backend.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/screen_text.h"
#include "toolkit/display.h"
#include "toolkit/graphics.h"

namespace {
using testing_support::Pixel;

TEST(SpinnerRing, MarkerPositionsFollowTheRingClockwise) {
  struct Case {
    int place, x, y;
    bool vertical;
  } cases[] = {
      {1, 28, 22, false},   {2, 36, 22, false},  {33, 284, 22, false},  // top row
      {34, 297, 30, true},  {37, 297, 54, true},                        // right column
      {38, 284, 61, false}, {70, 28, 61, false},                        // bottom row
      {71, 30, 54, true},   {74, 30, 30, true},                         // left column
  };
  for (const Case& c : cases) {
    const game::MarkerSpot spot = game::MarkerPosition(c.place);
    EXPECT_EQ(spot.x, c.x) << c.place;
    EXPECT_EQ(spot.y, c.y) << c.place;
    EXPECT_EQ(spot.vertical, c.vertical) << c.place;
  }
  // Neighbouring places are one character apart along the rows and columns.
  for (int p = 1; p < 33; ++p)
    EXPECT_EQ(game::MarkerPosition(p + 1).x - game::MarkerPosition(p).x, 8);
  for (int p = 38; p < 70; ++p)
    EXPECT_EQ(game::MarkerPosition(p).x - game::MarkerPosition(p + 1).x, 8);
}

TEST(SpinnerRing, PlacesBelongToTheirSquares) {
  std::vector<int> expected(75, 0);
  auto set = [&](int from, int to, int square) {
    for (int p = from; p <= to; ++p) expected[static_cast<std::size_t>(p)] = square;
  };
  set(1, 13, 1);
  set(14, 20, 5);
  set(21, 35, 2);
  set(36, 50, 3);
  set(51, 57, 5);
  set(58, 72, 4);
  set(73, 74, 1);
  int per_square[6] = {};
  for (int p = 1; p <= game::kRingPlaces; ++p) {
    EXPECT_EQ(game::SquareOfPlace(p), expected[static_cast<std::size_t>(p)]) << "place " << p;
    ++per_square[game::SquareOfPlace(p)];
  }
  EXPECT_EQ(per_square[1], 15);
  EXPECT_EQ(per_square[2], 15);
  EXPECT_EQ(per_square[3], 15);
  EXPECT_EQ(per_square[4], 15);
  EXPECT_EQ(per_square[5], 14);
  EXPECT_EQ(game::NextPlace(74), 1);
  EXPECT_EQ(game::NextPlace(1), 2);
}

TEST(SpinnerRing, PausesSlowTheLastSixtyNineSteps) {
  int pause = 5;
  std::vector<int> pauses;
  for (int s = 129; s > 0; --s) pauses.push_back(game::StepPause(s, pause));
  std::vector<int> expected(60, 0);
  for (int d = 5; d <= 91; d += 2) expected.push_back(d);
  for (int d = 93; d <= 213; d += 5) expected.push_back(d);
  EXPECT_EQ(pauses, expected);
}

class SpinnerTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Start(""));
    toolkit::StartDisplay(toolkit::DisplayUser::Game);
    game::State() = game::GameState{};
    // A board of black with the four white labels, as the main menu leaves them.
    gfx::SetFillColour(0);
    gfx::FillBar(0, 0, 319, 199);
    for (int k = 1; k <= 4; ++k) game::FillField(game::kCategoryLabels[k], 3);
  }
  // Pixels of a colour in the 8x8 cell of a place.
  static int MarkerPixels(int place, int colour) {
    const game::MarkerSpot spot = game::MarkerPosition(place);
    // Turned text stands just left of its x.
    const int left = spot.vertical ? spot.x - 8 : spot.x;
    int n = 0;
    for (int y = spot.y; y < spot.y + 8; ++y)
      for (int x = left; x < left + 8; ++x) n += Pixel(x, y) == colour;
    return n;
  }
  // A label is inverted when its white fill shows black.
  static bool LabelInverted(int k) {
    const game::BoardField& f = game::kCategoryLabels[k];
    return Pixel(f.x1 + 1, f.y1 + 1) == 0;
  }
};

TEST_F(SpinnerTest, SpinOfSStepsFromXStopsOnThePlaceSMinusOneFurther) {
  // The first step lands on the marker's own place again.
  struct Case {
    int start, steps, stop;
  } cases[] = {{1, 70, 70}, {1, 74, 74}, {1, 75, 1}, {10, 129, 64}, {74, 70, 69}, {60, 100, 11}};
  for (const Case& c : cases) {
    game::State().spinner_position = static_cast<std::uint16_t>(c.start);
    game::SpinSteps(c.steps);
    EXPECT_EQ(game::State().spinner_position, c.stop) << c.start << " + " << c.steps;
    EXPECT_EQ(game::State().square, game::SquareOfPlace(c.stop));
    // The stopped marker is orange; no moving marker is left anywhere on the ring.
    EXPECT_GT(MarkerPixels(c.stop, 2), 0);
    for (int p = 1; p <= game::kRingPlaces; ++p) {
      EXPECT_EQ(MarkerPixels(p, 3), 0) << p;
      if (p != c.stop) {
        EXPECT_EQ(MarkerPixels(p, 2), 0) << p;
      }
    }
    game::DrawMarker(c.stop, 0);
  }
}

TEST_F(SpinnerTest, MarkersRunOnTheBlackRingAndNeverTouchTheLabels) {
  for (int p = 1; p <= game::kRingPlaces; ++p) {
    game::DrawMarker(p, 2);
    EXPECT_GT(MarkerPixels(p, 2), 0) << p;
  }
  for (int k = 1; k <= 4; ++k) {
    const game::BoardField& f = game::kCategoryLabels[k];
    for (int y = f.y1; y <= f.y2; ++y)
      for (int x = f.x1; x <= f.x2; ++x)
        ASSERT_EQ(Pixel(x, y), 3) << "label " << k << " at " << x << "," << y;
  }
  for (int p = 1; p <= game::kRingPlaces; ++p) game::DrawMarker(p, 0);
  for (int p = 1; p <= game::kRingPlaces; ++p) EXPECT_EQ(MarkerPixels(p, 2), 0) << p;
}

TEST_F(SpinnerTest, OnlyTheLabelOfTheStoppingSquareStaysInverted) {
  game::State().spinner_position = 1;
  game::SpinSteps(30);  // stops on place 30, label 2
  EXPECT_EQ(game::State().square, 2);
  EXPECT_FALSE(LabelInverted(1));
  EXPECT_TRUE(LabelInverted(2));
  EXPECT_FALSE(LabelInverted(3));
  EXPECT_FALSE(LabelInverted(4));
  // Every colour of the label is swapped: the white field with its black text comes back exactly
  // when the marker leaves.
  game::SpinSteps(30);  // 30 .. 59: label 4
  EXPECT_EQ(game::State().square, 4);
  EXPECT_FALSE(LabelInverted(2));
  EXPECT_TRUE(LabelInverted(4));
  game::SpinSteps(70);  // 59 .. 54 around the whole ring: the lower mystery box, no label
  EXPECT_EQ(game::State().square, game::kMysterySquare);
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(LabelInverted(k)) << k;
}

TEST_F(SpinnerTest, EachStepClicksAndTheLastStepsSlowDown) {
  game::State().spinner_position = 1;
  game::SpinSteps(75);
  const auto log = testing_support::ToneChanges(SoundLog());
  ASSERT_EQ(log.size(), 75u * 3);
  std::vector<long> pauses;
  for (std::size_t i = 0; i < log.size(); i += 3) {
    // 500 Hz for 10 ms, 400 Hz for 10 ms, silence.
    EXPECT_EQ(log[i].second, 500);
    EXPECT_EQ(log[i + 1].second, 400);
    EXPECT_EQ(log[i + 2].second, 0);
    EXPECT_EQ(log[i + 1].first - log[i].first, 10);
    EXPECT_EQ(log[i + 2].first - log[i + 1].first, 10);
    if (i + 3 < log.size()) pauses.push_back(log[i + 3].first - log[i + 2].first);
  }
  std::vector<long> expected(6, 0);  // 75 - 69 fast steps
  for (long d = 5; d <= 91; d += 2) expected.push_back(d);
  for (long d = 93; d < 213; d += 5)
    expected.push_back(d);  // the last pause follows the last click
  EXPECT_EQ(pauses, expected);
  EXPECT_EQ(platform::ActiveBackend().Ticks() - static_cast<unsigned long>(log.back().first), 213u);
}

}  // namespace
