// The disk menu of the question editor with its content check and saving, and the exit
// confirmation that Esc leads to everywhere in the question editor.
#pragma once

namespace editor {

// Runs the disk menu; true when the question editor is to be left (the category was saved, or
// leaving without saving was confirmed). Otherwise the editing screen it was called from (review
// mode's when the review-mode flag is set) has been drawn again.
bool RunDiskMenu();

// "If you exit now, your changes won't be saved.": true for 1 (Yes), false for 2 (No) or Esc.
// The caller draws its own screen again after false.
bool ExitConfirmation();

enum class SaveOutcome {
  kWritten,
  kRefused,    // the content check failed: its message was shown, the current question is the
               // failing one
  kDiskError,  // the disk took no category file: the old file stays as it was
};

// Checks the category in memory (at least 5 questions, none with an empty or blank text, four
// different answers each) and writes the category file of slot 1..6 and the category list.
SaveOutcome CheckAndSave(int slot);

// The lowest slot whose name is empty or all blanks; 0 when none is.
int FirstFreeSlot();

}  // namespace editor
