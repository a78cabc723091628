// The editor's frame: a white left panel with the editor's picture at its top, white edges
// around the black work area, and the rights notice in the bottom edge. The editor's screens
// draw into the work area and the lower part of the left panel.
#pragma once

#include <string_view>

#include "toolkit/pictures.h"
#include "toolkit/primitives.h"

namespace toolkit {

// The frame's white parts.
inline constexpr ScreenRect kEditorFramePanel{0, 0, 68, 199};         // the left panel, 69 wide
inline constexpr ScreenRect kEditorFrameTopEdge{0, 0, 319, 2};        // 3 high
inline constexpr ScreenRect kEditorFrameRightEdge{317, 0, 319, 199};  // 3 wide
inline constexpr ScreenRect kEditorFrameBottomEdge{0, 189, 319, 199};  // 11 high, holds the notice

// The editor's image (image 0 of its bundle), at the top of the left panel.
inline constexpr int kEditorPictureX = 0, kEditorPictureY = 0;

// The one-line rights notice, in the small font at kEditorNoticeTextSize. A circle rings its
// lone "c": the blanks and the colon put that letter under the circle's centre.
inline constexpr std::string_view kEditorRightsNotice =
    "Copyright:  c  1990 Quimbaly Software. All rights reserved.";
inline constexpr int kEditorNoticeX = 22, kEditorNoticeY = 188;
inline constexpr int kEditorNoticeTextSize = 4;
inline constexpr int kEditorNoticeCircleX = 83, kEditorNoticeCircleY = 194;
inline constexpr int kEditorNoticeCircleRadius = 5;

// Every editor screen draws into these two regions of the frame.
inline constexpr ScreenRect kEditorWorkArea{69, 3, 316, 188};   // cleared to black
inline constexpr ScreenRect kEditorLeftPanel{0, 51, 68, 188};   // below the picture, white

// The work area is exactly what the panel and the edges leave; the left panel's repainted part
// runs down to the bottom edge.
static_assert(kEditorWorkArea.x1 == kEditorFramePanel.x2 + 1 &&
              kEditorWorkArea.y1 == kEditorFrameTopEdge.y2 + 1 &&
              kEditorWorkArea.x2 == kEditorFrameRightEdge.x1 - 1 &&
              kEditorWorkArea.y2 == kEditorFrameBottomEdge.y1 - 1);
static_assert(kEditorLeftPanel.x2 == kEditorFramePanel.x2 &&
              kEditorLeftPanel.y2 == kEditorFrameBottomEdge.y1 - 1);

// Draws the frame: the white panel and edges, the editor's image (image 0) and the notice.
void DrawEditorFrame(const PictureBundle& editor_pictures);

}  // namespace toolkit
