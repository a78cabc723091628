// The main menu's work on category slots: creating, changing, deleting and renaming a category,
// and the slot chooser they share with printing.
#pragma once

#include <cstdint>
#include <string_view>

namespace editor {

// The box every slot operation draws into; ClearCategoryBox empties its inside.
void OpenCategoryBox();
void ClearCategoryBox();
void CloseCategoryBox();

// Shows the prompt and waits for the digit of a used slot ('1'..'6') or Esc (27), which it
// returns; a free slot's digit beeps. On Esc the box is closed.
std::uint8_t ChooseSlot(std::string_view prompt);

// Main menu "1", after the menu cleared the category: names it, then runs the question editor.
void CreateNewCategory();
// Main menu "2": loads a slot's category and runs the question editor on it.
void ChangeCategoryContent();
// Main menu "4" and "5".
void DeleteCategory();
void ChangeCategoryName();

}  // namespace editor
