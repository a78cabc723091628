// The game's title board: the title picture with the fixed texts and the character over it. It
// stays on screen as the board for the whole game.
#pragma once

#include <string_view>

#include "toolkit/pictures.h"

namespace game {

inline constexpr std::string_view kTitlePictureFile = "Trivia.pcx";
// The game's exit code when a read fails while the title picture is decoded.
inline constexpr int kTitleReadErrorExit = 3;

// The one-line rights notice at the foot of the board.
inline constexpr std::string_view kRightsNotice =
    "Copyright (c) 1990 Quimbaly Software. All rights reserved.";

// The board's texts, by their top-left corners. The notice and "Bonus Points" are in the small
// font at kTitleSmallTextSize, the others in the 8x8 font.
inline constexpr int kGameNameX = 81, kGameNameY = 9;        // "QUIMBALY Trivia Game"
inline constexpr int kNoticeX = 22, kNoticeY = 185;          // kRightsNotice
inline constexpr int kBonusLabelX = 24, kBonusLabelY = 106;  // "Bonus Points"
inline constexpr int kScoreLabelY = 135;                     // "SCORE" over each side's score
inline constexpr int kScoreLabel1X = 54, kScoreLabel2X = 230;
inline constexpr int kTitleSmallTextSize = 4;

// Draws the title picture, the texts and the character (side 1's picture of the game's bundle).
// Without a title file the texts appear on a black screen. A title file that cannot be read ends
// the program: with a file error report when its size or header cannot be read, at once with
// kTitleReadErrorExit and no message when a read fails while decoding.
void DrawTitleBoard(const toolkit::PictureBundle& game_pictures);

}  // namespace game
