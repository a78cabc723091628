// Characters the keyboard typed, as keys: what every backend (the window's text input, the
// terminal, the page) and the key scripts hand the programs for a typed character, whatever made
// it (the layout, Shift, dead keys, AltGr, compose, an input method).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/dos_key.h"

namespace platform {

// The key of a typed character: printable ASCII is its own code, a character the PC character
// set has is its PC code (é is 130), the no-break space a blank, and any other character is the
// extended key scan::kNoPcCharacter, which a typing field refuses with a beep. Control characters
// give nothing: the keys that make them (Enter, Tab, Backspace, Ctrl) are converted as keys.
std::optional<DosKey> KeyForCharacter(char32_t c);

// The keys of typed text, in order (an input method may hand over several characters at once).
// Bytes that are no UTF-8 are dropped.
std::vector<DosKey> KeysForText(std::string_view utf8);

}  // namespace platform
