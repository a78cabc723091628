// The board: where every field the game writes into lies on the title picture, the boxes that
// open over it, and the spinner ring around the category labels. Coordinates are pixels of the
// 320x200 screen, rectangles include both corners, and a spot is the top-left corner of what is
// drawn there (of a text unless said otherwise). The art of the title picture is drawn to fit
// these places, and the asset builder checks the pictures against them.
#pragma once

#include "game/game_state.h"
#include "toolkit/colours.h"
#include "toolkit/primitives.h"

namespace game {

struct BoardField {
  int x1, y1, x2, y2;
};
struct Spot {
  int x, y;
};

// ----- Colours -----

// The boxes over the board: white texts on black, outlines in sky blue.
inline constexpr int kInk = colour::kWhite;
inline constexpr int kPaper = colour::kBlack;
inline constexpr int kOutline = colour::kSkyBlue;
// Every text in a board field is black.
inline constexpr int kFieldInk = colour::kBlack;
inline constexpr int kLabelColour = colour::kWhite;
inline constexpr int kScoreColour = colour::kOrange;
inline constexpr int kNameColour = colour::kWhite;
// The turn number, the question value and the points box.
inline constexpr int kNumberColour = colour::kSkyBlue;

// ----- Fields -----

// Category label k (1..4): 1 top left, 2 top right, 3 lower right, 4 lower left; the name of
// board category k is written at kCategoryNameSpots[k].
inline constexpr BoardField kCategoryLabels[kBoardCategories + 1] = {
    {0, 0, 0, 0}, {32, 32, 129, 43}, {191, 32, 286, 43}, {191, 47, 286, 58}, {32, 47, 129, 58}};
inline constexpr Spot kCategoryNameSpots[kBoardCategories + 1] = {
    {0, 0}, {33, 35}, {193, 35}, {193, 50}, {33, 50}};

// The score of side s (1..2), 6 wide (the widest score, kMaxScore, has six digits).
inline constexpr BoardField kScoreFields[kSides + 1] = {
    {0, 0, 0, 0}, {35, 145, 110, 160}, {211, 145, 285, 160}};
inline constexpr Spot kScoreSpots[kSides + 1] = {{0, 0}, {47, 150}, {223, 150}};
inline constexpr int kScoreWidth = 6;

// The name of side s (1..2), centred on kNameCentres[s].
inline constexpr BoardField kNameFields[kSides + 1] = {
    {0, 0, 0, 0}, {32, 164, 110, 174}, {210, 164, 287, 174}};
inline constexpr Spot kNameCentres[kSides + 1] = {{0, 0}, {71, 168}, {248, 168}};
// The main menu clears side 2's name field a little wider than the field itself.
inline constexpr BoardField kSide2NameClear = {208, 164, 287, 174};

inline constexpr BoardField kTurnNumberField = {80, 88, 95, 98};
inline constexpr Spot kTurnNumberSpot = {80, 88};
inline constexpr int kTurnNumberWidth = 2;  // turns 1 to 20
inline constexpr BoardField kQuestionValueField = {150, 93, 200, 100};
inline constexpr Spot kQuestionValueSpot = {160, 93};  // written without leading blanks
inline constexpr BoardField kPointsBox = {211, 91, 269, 101};
inline constexpr Spot kPointsSpot = {218, 93};
inline constexpr int kPointsWidth = 5;

// The bonus bar: one diamond (character code 4 of the 8x8 font) for every two bonus points, one
// character apart, on white; a diamond is erased by drawing it in white.
inline constexpr Spot kBonusBar = {98, 109};
inline constexpr int kBonusBarDiamonds = 25;
inline constexpr int kDiamondPitch = 8;
inline constexpr char kDiamond = '\x04';
inline constexpr int kDiamondColour = colour::kOrange;
inline constexpr int kDiamondErased = colour::kWhite;

// The bonus strip covers the board's top edge while a question is open: its title in the small
// font and a second row of diamonds that count down with the bonus points.
inline constexpr BoardField kBonusStrip = {20, 17, 300, 27};
inline constexpr Spot kBonusStripTitle = {22, 17};
inline constexpr Spot kBonusStripDiamonds = {98, 19};

// ----- Pictures -----

// The game's bundle, gamepics.img: the six pictures placed here and in the result box.
inline constexpr int kGamePictureCount = 6;
// The character: picture 0 for side 1, picture 1 for side 2.
inline constexpr int kSide1Picture = 0;
inline constexpr int kSide2Picture = 1;
inline constexpr Spot kCharacterSpot = {132, 120};
// The game-over picture, under the game-over box.
inline constexpr int kGameOverPicture = 5;
inline constexpr Spot kGameOverPictureSpot = {126, 111};
// The white stage the game clears after the game-over box; the character and the game-over
// picture stay inside it.
inline constexpr BoardField kCharacterStage = {126, 111, 195, 183};
inline constexpr int kStageColour = colour::kWhite;

// ----- Boxes opened over the board -----

// Every menu: main menu, single or team play, same players.
inline constexpr toolkit::ScreenRect kMenuRect = {59, 50, 260, 120};
inline constexpr toolkit::ScreenRect kNamesRect = {49, 30, 270, 120};
// The rosters of team play, beside the names box: team 1's on the left, team 2's on the right.
inline constexpr BoardField kRosterBoxes[kSides + 1] = {
    {0, 0, 0, 0}, {20, 80, 120, 140}, {198, 80, 298, 140}};
inline constexpr toolkit::ScreenRect kCategoryRect = {49, 70, 270, 190};
// The disk prompts are toolkit::kDiskPromptRect; the single-drive request after a failed read
// has no "Press any key." line and a shorter box.
inline constexpr toolkit::ScreenRect kProgramDiskRequestRect = {59, 70, 260, 105};
inline constexpr toolkit::ScreenRect kSpacePromptRect = {39, 70, 280, 110};
inline constexpr toolkit::ScreenRect kPlayOrPassRect = {39, 70, 280, 180};
inline constexpr toolkit::ScreenRect kGameOverRect = {39, 70, 280, 110};
inline constexpr toolkit::ScreenRect kMysteryBoxRect = {39, 70, 280, 125};
inline constexpr toolkit::ScreenRect kQuestionBoxRect = {29, 70, 290, 190};
// The result box, white: the wrong-answer picture or the two right-answer pictures in turn,
// inside its outline.
inline constexpr toolkit::ScreenRect kResultBoxRect = {29, 70, 290, 183};
inline constexpr int kResultBoxColour = colour::kWhite;
inline constexpr int kWrongAnswerPicture = 2;
inline constexpr int kRightAnswerPictures[2] = {3, 4};
inline constexpr Spot kResultPictureSpot = {114, 110};

// ----- The spinner ring -----

// 74 places, numbered clockwise from the top left, around the four category labels; the ring
// lies on black. The marker is the bullet, character 7 of the 8x8 font.
inline constexpr int kRingPlaces = 74;
inline constexpr char kMarker = '\x07';
inline constexpr int kMarkerMoving = colour::kWhite;
inline constexpr int kMarkerStopped = colour::kOrange;
inline constexpr int kMarkerErased = colour::kBlack;

// Squares 1..4 are the board categories' labels; the mystery box has one in the middle of the
// top row and one in the middle of the bottom row.
inline constexpr int kMysterySquare = 5;

struct MarkerSpot {
  int x = 0, y = 0;
  bool vertical = false;  // the side columns draw the marker turned
};

// Where the marker of a place (1..74) is drawn: one character of the 8x8 font per place.
constexpr MarkerSpot MarkerPosition(int place) {
  constexpr int kCell = 8;
  if (place <= 33) return {28 + kCell * (place - 1), 22, false};    // top row, rightwards
  if (place <= 37) return {297, 30 + kCell * (place - 34), true};   // right column, down
  if (place <= 70) return {284 - kCell * (place - 38), 61, false};  // bottom row, leftwards
  return {30, 54 - kCell * (place - 71), true};                     // left column, up
}

// The square a place (1..74) belongs to: 15 places for each label, 14 for the mystery box.
constexpr int SquareOfPlace(int place) {
  if (place <= 13) return 1;
  if (place <= 20) return kMysterySquare;
  if (place <= 35) return 2;
  if (place <= 50) return 3;
  if (place <= 57) return kMysterySquare;
  if (place <= 72) return 4;
  return 1;  // 73 and 74, the top of the left column
}

}  // namespace game
