// Where the editor's frame leaves room for its screens.
#pragma once

#include "toolkit/primitives.h"

namespace toolkit {

// Every editor screen draws into these two regions of the frame.
inline constexpr ScreenRect kEditorWorkArea{69, 3, 316, 188};   // cleared to black
inline constexpr ScreenRect kEditorLeftPanel{0, 51, 68, 188};   // below the picture, white

}  // namespace toolkit
