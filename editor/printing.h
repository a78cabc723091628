// Printing a category's questions on LPT1 as a plain text listing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "content/records.h"

namespace editor {

// Main menu "3": chooses a slot, loads its category file and prints it.
void PrintWhichCategory();

// Prints the category record of the editor state under the name of slot 1..6 of the category
// list; the question count text must be set. Asks first, on a cleared work area, whether to
// begin; Esc there sends nothing. A printer that fails shows "Printer error N." in the work area
// until Enter or Esc; the editor state stays as it was either way.
void PrintCategory(int slot);

// The listing of questions 1..N (N from the count text), headed by the disk and category
// names, piece by piece: send gets the heading, each question's block and the form feeds; after
// each question stop is asked whether to end there, without a closing form feed.
void WriteListing(const std::string& disk_name, const std::string& category_name,
                  const content::CategoryRecord& category,
                  const std::function<void(std::string_view)>& send, const std::function<bool()>& stop);

// The whole listing as one text.
std::string CategoryListing(const std::string& disk_name, const std::string& category_name,
                            const content::CategoryRecord& category);

}  // namespace editor
