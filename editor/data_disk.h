// The data disk: asking for one, naming a fresh one, and the editor's reads and writes of its
// category list, which sound the error beeps when the disk refuses them.
#pragma once

namespace editor {

// Asks for a data disk until one is accepted (true) or Esc is pressed (false). On true the
// category list and disk name in memory are those of the disk now in the data drive.
bool DataDiskPrompt();

// Reads the data drive's category list and disk name into the editor state. The result code of
// the open goes to the list I/O status; on failure the error beeps sound, memory is untouched and
// the result is false.
bool ReadList();

// Writes the six slot names to the data drive's CATEGORY.TRV. When the file cannot be created
// the error beeps sound and the disk keeps its old list; the list I/O status takes the code.
void WriteList();

// The error beeps of a refused disk or list: the error beep three times.
void ErrorBeeps();

}  // namespace editor
