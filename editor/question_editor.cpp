#include "editor/question_editor.h"

namespace editor {

// Unfinished: the question editor is not built yet, so a named or loaded category goes straight
// back to the main menu unsaved.
void RunQuestionEditor() {}

}  // namespace editor
