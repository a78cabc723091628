// The one-line text entry field for names: characters are added and removed at the end only;
// Enter accepts, Esc gives the old text back.
#pragma once

#include <string>

namespace toolkit {

// The game and the editor each have their form of the field.
enum class FieldForm {
  Game,    // capitalises a lower-case first letter; the cursor is always shown
  Editor,  // never changes a letter; no cursor while the text is full
};

inline constexpr int kFieldEnter = 1;
inline constexpr int kFieldEsc = 0;

// Edits text in place at (x, y), the text drawn with its top-left corner at (x, y - 2) in colour 3
// on a black area, keys read without first emptying the keyboard buffer. Appends characters 32
// to 127 up to max_length (an extended key types the character of its scan code), Backspace
// removes the last one; either beeps when it cannot. A text passed in longer than max_length is
// shown as it is and can only be shortened. Returns kFieldEnter (1) on Enter; on Esc the text
// is restored and kFieldEsc (0) returned. Leaves the drawing colour 3 and the fill colour 0.
int EditField(int x, int y, int max_length, std::string& text, FieldForm form);

}  // namespace toolkit
