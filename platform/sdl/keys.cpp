#include "platform/sdl/keys.h"

#include "platform/bios_keys.h"
#include "platform/keyboard.h"
#include "platform/typed_text.h"

namespace platform::sdl {
namespace {

using namespace bios;  // the BIOS codes both key tables give

KeyDown Ordinary(std::uint8_t code, bool swallow = false) {
  return {KeyAction::kKey, {false, code}, swallow};
}
KeyDown Extended(std::uint8_t scan, bool swallow = false) {
  return {KeyAction::kKey, {true, scan}, swallow};
}
KeyDown Window(KeyAction action) { return {action, {}, false}; }
KeyDown Text() { return {KeyAction::kText, {}, false}; }
// A combination the BIOS gives no code for: nothing, and its stray text is dropped too.
KeyDown Swallowed() { return {KeyAction::kNone, {}, true}; }

// The cursor block and the keypad without Num Lock share these codes; `ctrl` picks the BIOS's
// Ctrl variant where it has one.
KeyDown Navigation(std::uint8_t scan, bool ctrl) {
  if (ctrl) {
    switch (scan) {
      case scan::kHome: return Extended(scan::kCtrlHome, true);
      case scan::kEnd: return Extended(scan::kCtrlEnd, true);
      case scan::kLeft: return Extended(kCtrlLeft, true);
      case scan::kRight: return Extended(kCtrlRight, true);
      case scan::kPgUp: return Extended(kCtrlPgUp, true);
      case scan::kPgDn: return Extended(kCtrlPgDn, true);
      default: break;
    }
  }
  return Extended(scan, ctrl);
}

}  // namespace

KeyDown ConvertKeyDown(SDL_Keycode sym, std::uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  bool ctrl = (mod & KMOD_CTRL) != 0;
  bool alt = (mod & KMOD_ALT) != 0;
  // AltGr (reported as Mode, or as Ctrl+Alt on some systems) types characters such as @ or {
  // on many layouts: those keys are text, not commands.
  const bool alt_gr = (mod & KMOD_MODE) != 0 || (ctrl && alt);
  const bool num_lock = (mod & KMOD_NUM) != 0;

  // The window's own keys.
  if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt && !ctrl) {
    return Window(KeyAction::kFullscreen);
  }
  if (sym == SDLK_F12) return Window(KeyAction::kScreenshot);
  if (sym == SDLK_F11) return Window(KeyAction::kAspect);
  // No program takes F10 (the programs' function keys are F1 to F3).
  if (sym == SDLK_F10) return Window(KeyAction::kScaling);

  if (sym >= SDLK_F1 && sym <= SDLK_F9) {
    const auto n = static_cast<std::uint8_t>(sym - SDLK_F1);
    if (alt) return Extended(static_cast<std::uint8_t>(kAltF1 + n), true);
    if (ctrl) return Extended(static_cast<std::uint8_t>(kCtrlF1 + n), true);
    if (shift) return Extended(static_cast<std::uint8_t>(kShiftF1 + n));
    return Extended(static_cast<std::uint8_t>(scan::kF1 + n));
  }

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ctrl ? Ordinary(kCtrlEnter, true) : Ordinary(key::kEnter);
    case SDLK_ESCAPE: return Ordinary(key::kEsc, ctrl || alt);
    case SDLK_BACKSPACE:
      return ctrl ? Ordinary(kCtrlBackspace, true) : Ordinary(key::kBackspace, alt);
    case SDLK_TAB:
      if (ctrl || alt) return Swallowed();
      return shift ? Extended(scan::kShiftTab) : Ordinary(key::kTab);
    case SDLK_HOME: return Navigation(scan::kHome, ctrl);
    case SDLK_END: return Navigation(scan::kEnd, ctrl);
    case SDLK_UP: return Navigation(scan::kUp, ctrl);
    case SDLK_DOWN: return Navigation(scan::kDown, ctrl);
    case SDLK_LEFT: return Navigation(scan::kLeft, ctrl);
    case SDLK_RIGHT: return Navigation(scan::kRight, ctrl);
    case SDLK_PAGEUP: return Navigation(scan::kPgUp, ctrl);
    case SDLK_PAGEDOWN: return Navigation(scan::kPgDn, ctrl);
    case SDLK_INSERT: return Extended(scan::kIns, ctrl || alt);
    case SDLK_DELETE: return Extended(scan::kDel, ctrl || alt);
    case SDLK_PAUSE:  // Ctrl+Break reaches the programs as Ctrl+C
      return ctrl ? Ordinary(key::kCtrlC, true) : KeyDown{};
    default: break;
  }

  // The keypad: digits and the point with Num Lock, else the cursor block's keys.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_0) {
    if (num_lock && !ctrl && !alt) return Text();
    static constexpr std::uint8_t kKeypad[10] = {
        scan::kEnd,   scan::kDown, scan::kPgDn, scan::kLeft, 0,
        scan::kRight, scan::kHome, scan::kUp,   scan::kPgUp, scan::kIns};
    const std::uint8_t nav = kKeypad[sym - SDLK_KP_1];
    if (nav == 0) return Swallowed();  // keypad 5 without Num Lock
    return Navigation(nav, ctrl);
  }
  if (sym == SDLK_KP_PERIOD) {
    if (num_lock && !ctrl && !alt) return Text();
    return Extended(scan::kDel, ctrl || alt);
  }

  if (alt_gr) return Text();

  if (sym >= SDLK_a && sym <= SDLK_z) {
    const auto letter = static_cast<std::uint8_t>(sym - SDLK_a);
    if (alt) return Extended(kLetterScan[letter], true);
    if (ctrl) return Ordinary(static_cast<std::uint8_t>(letter + 1), true);  // Ctrl+A is 1
    return Text();
  }
  if (sym >= SDLK_0 && sym <= SDLK_9) {
    if (alt) {
      const int n = sym == SDLK_0 ? 9 : static_cast<int>(sym - SDLK_1);
      return Extended(static_cast<std::uint8_t>(kAlt1 + n), true);
    }
    if (ctrl) return Swallowed();
    return Text();
  }
  // Any other key that types a character (space, punctuation, keypad operators): its text
  // arrives on its own. Keycodes of printable keys are their characters.
  if (sym >= SDLK_SPACE && sym < SDLK_DELETE) {
    if (ctrl || alt) return Swallowed();
    return Text();
  }
  if (sym == SDLK_KP_DIVIDE || sym == SDLK_KP_MULTIPLY || sym == SDLK_KP_MINUS ||
      sym == SDLK_KP_PLUS) {
    if (ctrl || alt) return Swallowed();
    return Text();
  }
  // Keys outside the ASCII range on some layouts (letters with accents) type text as well.
  if ((sym & SDLK_SCANCODE_MASK) == 0 && sym > SDLK_DELETE) {
    if (ctrl || alt) return Swallowed();
    return Text();
  }
  return {};
}

std::vector<DosKey> ConvertText(std::string_view utf8) { return KeysForText(utf8); }

}  // namespace platform::sdl
