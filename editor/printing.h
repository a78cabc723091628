// Printing a category's questions on LPT1 as a plain text listing.
#pragma once

#include <string>

#include "content/records.h"

namespace editor {

// Main menu "3": chooses a slot, loads its category file and prints it.
void PrintWhichCategory();

// Prints the category record of the editor state under the name of slot 1..6 of the category
// list; the question count text must be set. Asks first, on a cleared work area, whether to
// begin; Esc there sends nothing.
void PrintCategory(int slot);

// The listing's bytes for questions 1..N (N from the count text), headed by the disk and slot
// names. stop_after, when >= 0, ends the listing after that many questions without the closing
// form feed (Esc during printing).
std::string CategoryListing(const std::string& disk_name, const std::string& category_name,
                            const content::CategoryRecord& category, int stop_after = -1);

}  // namespace editor
