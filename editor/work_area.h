// The two regions of the editor frame that every editor screen redraws.
#pragma once

namespace editor {

// The work area, x 69..316, y 3..188: filled with black.
void ClearWorkArea();
// The left panel under the picture, x 0..68, y 51..188: filled with white.
void FillLeftPanel();

}  // namespace editor
