// The editor's frame: a white left panel with the editor's picture at its top, white edges
// around the black work area, and the rights notice in the bottom edge. The editor's screens
// draw into the work area and the lower part of the left panel.
#pragma once

#include <string_view>

#include "toolkit/pictures.h"
#include "toolkit/primitives.h"

namespace editor {

// The frame's white parts.
inline constexpr toolkit::ScreenRect kFramePanel{0, 0, 68, 199};          // the left panel, 69 wide
inline constexpr toolkit::ScreenRect kFrameTopEdge{0, 0, 319, 2};         // 3 high
inline constexpr toolkit::ScreenRect kFrameRightEdge{317, 0, 319, 199};   // 3 wide
inline constexpr toolkit::ScreenRect kFrameBottomEdge{0, 189, 319, 199};  // 11 high: the notice

// The editor's bundle, edpics.img, holds one image, drawn at the top of the left panel.
inline constexpr int kPictureCount = 1;
inline constexpr int kPictureX = 0, kPictureY = 0;

// The one-line rights notice, in the small font at kNoticeTextSize. A circle rings its lone "c":
// the blanks and the colon put that letter under the circle's centre.
inline constexpr std::string_view kRightsNotice =
    "Copyright:  c  1990 Quimbaly Software. All rights reserved.";
inline constexpr int kNoticeX = 22, kNoticeY = 188;
inline constexpr int kNoticeTextSize = 4;
inline constexpr int kNoticeCircleX = 83, kNoticeCircleY = 194;
inline constexpr int kNoticeCircleRadius = 5;

// Every editor screen draws into these two regions of the frame.
inline constexpr toolkit::ScreenRect kWorkArea{69, 3, 316, 188};  // cleared to black
inline constexpr toolkit::ScreenRect kLeftPanel{0, 51, 68, 188};  // below the picture, white

// The work area is exactly what the panel and the edges leave; the left panel's repainted part
// runs down to the bottom edge.
static_assert(kWorkArea.x1 == kFramePanel.x2 + 1 && kWorkArea.y1 == kFrameTopEdge.y2 + 1 &&
              kWorkArea.x2 == kFrameRightEdge.x1 - 1 && kWorkArea.y2 == kFrameBottomEdge.y1 - 1);
static_assert(kLeftPanel.x2 == kFramePanel.x2 && kLeftPanel.y2 == kFrameBottomEdge.y1 - 1);

// Draws the frame: the white panel and edges, the editor's image and the notice.
void DrawEditorFrame(const toolkit::PictureBundle& editor_pictures);

}  // namespace editor
