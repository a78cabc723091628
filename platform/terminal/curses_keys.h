// Terminal keys to DOS key codes, for the terminal backend: curses reports a key either as a
// typed character or as a key code (KEY_LEFT, KEY_F(1), ...); both become BIOS keystrokes here.
// A pure conversion, so it can be tested without a terminal.
#pragma once

#include <optional>
#include <string_view>

#include "platform/dos_key.h"

namespace platform::curses_keys {

// A key code of curses in keypad mode. `name` is curses' name for the code (keyname): keys with
// modifiers (Ctrl+Home "kHOM5", Ctrl+End "kEND5") have no fixed codes and are known by name.
// Keys the PC programs cannot receive give nothing.
std::optional<DosKey> FromKeyCode(int code, std::string_view name);

// A typed character (a wide character from curses, the terminal in raw mode without newline
// translation), from the terminal's UTF-8. A character outside the PC's character set is the key
// scan::kNoPcCharacter (platform/typed_text.h).
std::optional<DosKey> FromCharacter(wchar_t typed);

}  // namespace platform::curses_keys
