// The one-line text entry field for names: characters are added and removed at the end only;
// Enter accepts, Esc gives the old text back.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_key.h"

namespace toolkit {

// The game and the editor each have their form of the field.
enum class FieldForm {
  Game,    // capitalises a lower-case first letter (é as É, where the PC set has the capital);
           // the cursor is always shown
  Editor,  // never changes a letter; no cursor while the text is full
};

inline constexpr int kFieldEnter = 1;
inline constexpr int kFieldEsc = 0;

// Whether typing fields take the character code: the blank (32) and every code after it that
// the 8x8 font draws, the PC character set's accented letters, signs and lines among them. The
// few codes the font has no glyph for are refused; 255, which the key waits take for no key, is
// no character here either.
bool TypedCharacter(std::uint8_t code);

// Whether a key is a character that typing fields refuse with a beep: one the PC character set
// lacks (platform::scan::kNoPcCharacter), or a PC code beyond ASCII the font cannot show (but
// 255, which is passed over as before).
bool RefusedCharacter(platform::DosKey key);

// Edits text in place at (x, y), the text drawn with its top-left corner at (x, y - 2) in colour 3
// on a black area, keys read without first emptying the keyboard buffer. Appends the characters
// TypedCharacter takes up to max_length (an extended key with a scan code from 32 to 127 types
// the character of its scan code), Backspace removes the last one; either beeps when it cannot,
// as does a refused character. A text passed in longer than max_length is
// shown as it is and can only be shortened. Returns kFieldEnter (1) on Enter; on Esc the text
// is restored and kFieldEsc (0) returned. Leaves the drawing colour 3 and the fill colour 0.
int EditField(int x, int y, int max_length, std::string& text, FieldForm form);

}  // namespace toolkit
