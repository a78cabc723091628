// Choosing the four categories of a game (screen state 4).
#pragma once

namespace game {

// Lists the program disk's categories; "7" switches between the data drive and the program
// drive with prompts to change disks. Each choice loads the category into the next board
// category and labels it on the board. A category whose file holds no questions is refused
// with the error beep and leaves the list, as no question could be drawn from it.
// Sets the screen state to 5 after four choices, to 1 after Esc or when the program disk has no
// list. A category file that cannot be read ends the program with its error number.
void SelectCategories();

}  // namespace game
