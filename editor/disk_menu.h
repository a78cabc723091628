// The disk menu of the question editor with its content check and saving, and the exit
// confirmation that Esc leads to everywhere in the question editor.
#pragma once

namespace editor {

// Draws the screen the disk menu was called from again, the current question included.
using CallerScreen = void (*)();

// Runs the disk menu; true when the question editor is to be left (the category was saved, or
// leaving without saving was confirmed). Otherwise the screen it was called from has been drawn
// again by `show_caller_screen`.
bool RunDiskMenu(CallerScreen show_caller_screen);

// "If you exit now, your changes won't be saved.": true for 1 (Yes), false for 2 (No) or Esc.
// The caller draws its own screen again after false.
bool ExitConfirmation();

enum class SaveOutcome {
  kWritten,
  kRefused,    // the content check failed: its message was shown, the current question is the
               // failing one
  kDiskError,  // the disk took nothing (another disk, full, write-protected, no free slot):
               // its message was shown, the disk keeps its old files and list
};

// Checks the category in memory (at least 5 questions, none with an empty or blank text, four
// different answers each) and saves it with its name, as one change of the data disk as it is
// now: into the category slot when it was loaded from the disk, else into the first slot free
// on the disk at that moment. On success the list and disk name in memory are the disk's.
SaveOutcome CheckAndSave();

// The lowest slot of the list in memory whose name is empty; 0 when none is.
int FirstFreeSlot();

}  // namespace editor
