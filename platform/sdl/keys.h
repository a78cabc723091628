// Host keys to DOS key codes, for the window backend: a pure conversion, so it can be tested
// without a window.
//
// Printable characters come from SDL's text input (SDL_TEXTINPUT), which knows the user's
// keyboard layout, shift state, dead keys, compose and input methods; a key-down of such a key
// gives no code by itself, so a character is never typed twice. Everything else (Enter, Esc, the
// editing and function keys, Ctrl and Alt combinations) is converted from the key-down.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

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

// The keys of a text input event, one for each character, in order: printable ASCII and the
// PC character set's characters (é, ñ, Ç) as their PC codes, any other character as the key
// scan::kNoPcCharacter that typing fields refuse (platform/typed_text.h).
std::vector<DosKey> ConvertText(std::string_view utf8);

// The keys of a run of key and text events: each keystroke one key, whether from its key-down or
// from the text it types, never from both. A Ctrl or Alt combination taken from its key-down
// drops the text that some systems send after it, up to the key's release.
class KeyEvents {
 public:
  KeyDown Down(SDL_Keycode sym, std::uint16_t mod) {
    const KeyDown down = ConvertKeyDown(sym, mod);
    swallow_text_ = down.swallow_text;
    return down;
  }
  void Up() { swallow_text_ = false; }
  std::vector<DosKey> Text(std::string_view utf8) {
    if (swallow_text_) {
      swallow_text_ = false;
      return {};
    }
    return ConvertText(utf8);
  }

 private:
  bool swallow_text_ = false;
};

}  // namespace platform::sdl
