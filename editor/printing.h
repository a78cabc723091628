// Printing a category's questions on LPT1 as a plain text listing (its text: content/listing.h).
#pragma once

namespace editor {

// Main menu "3": chooses a slot, loads its category file and prints it.
void PrintWhichCategory();

// Prints the category record of the editor state under the name of slot 1..6 of the category
// list; the question count text must be set. Asks first, on a cleared work area, whether to
// begin; Esc there sends nothing. A printer that fails shows "Printer error N." in the work area
// until Enter or Esc; the editor state stays as it was either way.
void PrintCategory(int slot);

}  // namespace editor
