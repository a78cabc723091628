// The answer line editor: edits one answer in place, on its field rule.
#pragma once

#include <string>

namespace editor {

// Edits at most max_length characters of the answer with its top-left at (x, y); each key wait
// throws away keys typed ahead. Starts at column 0 in overwrite mode and beeps at every key it
// cannot use. Returns a field result (field_result.h); on Esc the answer keeps the value it came
// with, otherwise it takes the edited line. The window's close gives Esc's result, but with the
// edited line, so that nothing typed is lost if the user goes on editing.
int EditAnswerLine(int x, int y, int max_length, std::string& answer);

}  // namespace editor
