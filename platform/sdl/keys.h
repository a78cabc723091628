// Host keys to DOS key codes, for the window backend: a pure conversion, so it can be tested
// without a window.
//
// Printable characters come from SDL's text input (SDL_TEXTINPUT), which knows the user's
// keyboard layout, shift state and dead keys; a key-down of such a key gives no code by itself,
// so a character is never typed twice. Everything else (Enter, Esc, the editing and function
// keys, Ctrl and Alt combinations) is converted from the key-down.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_key.h"

namespace platform::sdl {

using platform::DosKey;

enum class KeyAction {
  kNone,        // nothing for the program (a modifier, an unmapped key)
  kKey,         // `key` goes into the keyboard buffer
  kText,        // a printable key: its character arrives as text input
  kFullscreen,  // Alt+Enter: the window's own, not passed on
  kScreenshot,  // F12: the window's own
  kAspect,      // F11: the window's own, toggles 4:3 aspect correction
  kScaling,     // F10: the window's own, switches between whole-number and "fit" scaling
};

struct KeyDown {
  KeyAction action = KeyAction::kNone;
  DosKey key;
  // A Ctrl or Alt combination was taken from the key-down; some platforms still send its
  // character as text right after, which must then be dropped.
  bool swallow_text = false;
};

KeyDown ConvertKeyDown(SDL_Keycode sym, std::uint16_t mod);

// The character codes of a text input event that the programs can take: ASCII 32..126, in
// order. Other characters (outside the PC's plain ASCII range) are left out.
std::string ConvertText(std::string_view utf8);

}  // namespace platform::sdl
