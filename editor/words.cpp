/*
 * Tells blank texts from others; a tab or newline counts as non-blank.
 */
#include "editor/words.h"

namespace editor {

bool AllBlanks(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace editor
