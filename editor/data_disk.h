// The data disk: asking for one, naming a fresh one, and the editor's reads and writes of its
// category list, which sound the error beeps when the disk refuses them.
#pragma once

#include <string>

namespace editor {

// Asks for a data disk until one is accepted (true) or Esc is pressed (false). On true the
// category list and disk name in memory are those of the disk now in the data drive.
bool DataDiskPrompt();

// Reads the data drive's category list and disk name into the editor state. The result code of
// the open goes to the list I/O status; on failure the error beeps sound, memory is untouched and
// the result is false.
bool ReadList();

// Gives slot 1..6 a new name (empty: the slot is freed) on the disk in the data drive, as one
// change of the list the disk holds now, so changes made meanwhile by another program stay. The
// menu then shows that list. When the disk is another one or refuses the list, the error beeps
// sound, the disk keeps its old list and the change shows in memory only; the list I/O status
// takes the code.
void WriteSlotName(int slot, const std::string& name);

// The error beeps of a refused disk or list: the error beep three times.
void ErrorBeeps();

}  // namespace editor
