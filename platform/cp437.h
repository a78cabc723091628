// The PC character set (code page 437) and Unicode: what a character cell shows, and which PC
// code a typed character is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The glyph of a PC character code as Unicode. Code 0 shows as a blank, as on the PC; the other
// control codes have the PC's pictures (smileys, card suits, arrows).
wchar_t ToUnicode(std::uint8_t code);

// The PC code 128..255 whose glyph is the character, if the PC has it. (Codes below 128 are
// ASCII and map to themselves; callers take those directly.)
std::optional<std::uint8_t> FromUnicode(wchar_t glyph);

// PC text in UTF-8, each code as the glyph the PC shows for it, except the controls that lay out
// a text file (tab, line feed, form feed, carriage return), which stay as they are.
std::string ToUtf8(std::string_view pc);

}  // namespace platform::cp437
