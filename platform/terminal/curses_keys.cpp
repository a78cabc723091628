#include "platform/terminal/curses_keys.h"

#define NCURSES_WIDECHAR 1  // the same curses the terminal backend uses
#include <curses.h>

#include "platform/keyboard.h"
#include "platform/typed_text.h"

namespace platform::curses_keys {
namespace {

DosKey Ordinary(std::uint8_t code) { return {false, code}; }
DosKey Extended(std::uint8_t scan) { return {true, scan}; }

constexpr int kFunctionKeys = 10;    // F1..F10 have PC scan codes in a row; F11 and F12 none
constexpr std::uint8_t kCtrlAt = 3;  // Ctrl+@ (a NUL character) is the extended key 3 on the PC

}  // namespace

std::optional<DosKey> FromKeyCode(int code, std::string_view name) {
  switch (code) {
    case KEY_LEFT: return Extended(scan::kLeft);
    case KEY_RIGHT: return Extended(scan::kRight);
    case KEY_UP: return Extended(scan::kUp);
    case KEY_DOWN: return Extended(scan::kDown);
    case KEY_HOME:
    case KEY_A1: return Extended(scan::kHome);
    case KEY_END:
    case KEY_C1: return Extended(scan::kEnd);
    case KEY_PPAGE:
    case KEY_A3: return Extended(scan::kPgUp);
    case KEY_NPAGE:
    case KEY_C3: return Extended(scan::kPgDn);
    case KEY_IC: return Extended(scan::kIns);
    case KEY_DC: return Extended(scan::kDel);
    case KEY_BTAB: return Extended(scan::kShiftTab);
    case KEY_ENTER: return Ordinary(key::kEnter);
    case KEY_BACKSPACE: return Ordinary(key::kBackspace);
    default: break;
  }
  for (int f = 1; f <= kFunctionKeys; ++f) {
    if (code == KEY_F(f)) return Extended(static_cast<std::uint8_t>(scan::kF1 + f - 1));
  }
  if (name == "kHOM5") return Extended(scan::kCtrlHome);
  if (name == "kEND5") return Extended(scan::kCtrlEnd);
  return std::nullopt;
}

std::optional<DosKey> FromCharacter(wchar_t typed) {
  constexpr wchar_t kAsciiDel = 127;  // what most terminals send for Backspace
  constexpr wchar_t kFirstNonAscii = 128;
  if (typed == kAsciiDel) return Ordinary(key::kBackspace);
  if (typed == L'\n') return Ordinary(key::kEnter);
  if (typed == 0) return Extended(kCtrlAt);
  if (typed > 0 && typed < kFirstNonAscii) return Ordinary(static_cast<std::uint8_t>(typed));
  // A typed character with a PC glyph is that byte; any other is the key typing fields refuse.
  if (typed < 0) return std::nullopt;
  return KeyForCharacter(static_cast<char32_t>(typed));
}

}  // namespace platform::curses_keys
