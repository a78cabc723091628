// BIOS keystroke codes beyond the plain keys, shared by every backend that converts host keys.
#pragma once

#include <cstdint>

namespace platform::bios {

// PC keyboard scan codes (set 1) of the letter keys, a to z, as the BIOS reports them with Alt.
inline constexpr std::uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                 36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                 31, 20, 22, 47, 17, 45, 21, 44};
// BIOS extended codes of the function keys F1..F10 with Shift, Ctrl and Alt.
inline constexpr std::uint8_t kShiftF1 = 84;
inline constexpr std::uint8_t kCtrlF1 = 94;
inline constexpr std::uint8_t kAltF1 = 104;
// BIOS extended codes of Alt with the top-row digits 1..9, 0 and of Ctrl with the cursor keys.
inline constexpr std::uint8_t kAlt1 = 120;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlPgUp = 132;
inline constexpr std::uint8_t kCtrlEnter = 10;       // line feed
inline constexpr std::uint8_t kCtrlBackspace = 127;  // DEL character

}  // namespace platform::bios
