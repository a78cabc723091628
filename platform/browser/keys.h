// Browser keys to DOS key codes, for the browser backend: a pure conversion of what a keydown
// event reports (KeyboardEvent.key and .code and the modifier keys), so it can be tested without
// a browser.
//
// `key` is the key's meaning under the user's layout: the typed character ("a", "A", "@") or a
// name ("Enter", "ArrowLeft", "F1"). `code` is the physical key ("KeyS", "Digit1"): Alt and Ctrl
// combinations use it where the layout would hide the letter (Option+S on a Mac types "ß").
// Keys that are neither the programs' nor the page's own give nothing, and the browser keeps
// them (Cmd+R, F5, F12 and the like).
#pragma once

#include <string_view>

#include "platform/dos_key.h"

namespace platform::browser_keys {

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;  // Cmd on a Mac, the Windows key elsewhere: always the browser's
};

enum class KeyAction {
  kNone,        // not for the program: the browser handles the key as usual
  kKey,         // `key` goes into the keyboard buffer
  kSwallow,     // a combination the PC had no code for: nothing, and not the browser's either
  kFullscreen,  // Alt+Enter: the page's own, as in the window
  kAspect,      // F11: the page's own, 4:3 aspect on and off
};

struct KeyDown {
  KeyAction action = KeyAction::kNone;
  DosKey key;
  friend bool operator==(const KeyDown&, const KeyDown&) = default;
};

KeyDown ConvertKeyDown(std::string_view key, std::string_view code, Modifiers mods);

}  // namespace platform::browser_keys
