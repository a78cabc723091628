// The PC character set (code page 437) and Unicode: what a character cell shows, and which PC
// code a typed character is.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::cp437 {

// The glyph of a PC character code as Unicode. Code 0 shows as a blank, as on the PC; the other
// control codes have the PC's pictures (smileys, card suits, arrows).
wchar_t ToUnicode(std::uint8_t code);

// The PC code 128..255 whose glyph is the character, if the PC has it. (Codes below 128 are
// ASCII and map to themselves; callers take those directly.)
std::optional<std::uint8_t> FromUnicode(wchar_t glyph);

}  // namespace platform::cp437
