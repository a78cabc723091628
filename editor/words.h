// Word utilities over texts: blanks (code 32) separate words.
#pragma once

#include <string_view>

namespace editor {

// True when every character is a blank; true for the empty text.
bool AllBlanks(std::string_view text);

}  // namespace editor
