// The question editor: text mode, review mode and the disk menu over the category in memory.
#pragma once

namespace editor {

// Runs on the category record of the editor state (current question 1, the category name and,
// for a loaded category, its slot set by the caller). Returns when the category was saved or
// leaving without saving was confirmed.
void RunQuestionEditor();

}  // namespace editor
