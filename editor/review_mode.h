// Review mode: paging through the questions, deleting one, opening the disk menu.
#pragma once

namespace editor {

// Runs until F2 (false: back to text mode, on the question reached) or until the question editor
// is to be left (true: saved, or leaving without saving confirmed).
bool RunReviewMode();

// The text-mode screen under the review title and hint.
void ShowReviewScreen();
// The review-mode key instructions over the top of the work area.
void ReviewHelp();

}  // namespace editor
