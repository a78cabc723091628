// Texts of the editor screens: the 8x8 font at size 1, drawn in one colour.
#pragma once

#include <string_view>

namespace editor {

void DrawAt(int colour, int x, int y, std::string_view text);

}  // namespace editor
