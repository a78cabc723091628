// The editor's main menu: the categories of the disk and the eight things to do with them.
#pragma once

namespace editor {

// Runs until the user leaves the editor ("7", "8" or Esc), which sets the exit code.
void MainMenuLoop();

// Draws the menu from the category list, the disk name and the two flags of the editor state.
void DrawMainMenu();

}  // namespace editor
