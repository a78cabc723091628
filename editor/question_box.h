// The question text box: edits a question text as three wrapped lines of 30 characters.
#pragma once

#include <string>

namespace editor {

// Edits the question text with line 1's top-left at (x, y), keys read straight from the keyboard
// (keys typed ahead are kept). Starts at line 1, column 0 in overwrite mode. No typed character
// is lost: a key whose character finds no room in the three lines beeps and changes nothing.
// Returns a field result (field_result.h); the window's close gives Esc's. The question text
// becomes the three lines run together, 90 characters, or empty when they hold only blanks; Esc
// keeps the edits too.
int EditQuestionText(int x, int y, std::string& question);

// Draws the three lines of an edit buffer at (x, y) on black.
void DrawQuestionLines(int x, int y, const std::string& buffer);

}  // namespace editor
