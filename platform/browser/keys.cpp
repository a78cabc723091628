#include "platform/browser/keys.h"

#include <cstdint>
#include <optional>

#include "platform/bios_keys.h"
#include "platform/keyboard.h"
#include "platform/typed_text.h"
#include "platform/utf8.h"

namespace platform::browser_keys {
namespace {

using namespace bios;  // the BIOS codes both key tables give

KeyDown Ordinary(std::uint8_t code) { return {KeyAction::kKey, {false, code}}; }
KeyDown Extended(std::uint8_t scan) { return {KeyAction::kKey, {true, scan}}; }
KeyDown Page(KeyAction action) { return {action, {}}; }
KeyDown Swallowed() { return {KeyAction::kSwallow, {}}; }

KeyDown Navigation(std::uint8_t scan, bool ctrl) {
  if (ctrl) {
    switch (scan) {
      case scan::kHome: return Extended(scan::kCtrlHome);
      case scan::kEnd: return Extended(scan::kCtrlEnd);
      case scan::kLeft: return Extended(kCtrlLeft);
      case scan::kRight: return Extended(kCtrlRight);
      case scan::kPgUp: return Extended(kCtrlPgUp);
      case scan::kPgDn: return Extended(kCtrlPgDn);
      default: break;
    }
  }
  return Extended(scan);
}

// "F1".."F10" give 1..10; anything else 0.
int FunctionKeyNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 10 ? n : 0;
}

// The letter a key stands for: the typed letter when the layout is a Latin one, else the
// physical key's ("KeyS"); -1 when it is no letter key.
int LetterIndex(std::string_view key, std::string_view code) {
  if (key.size() == 1) {
    if (key[0] >= 'a' && key[0] <= 'z') return key[0] - 'a';
    if (key[0] >= 'A' && key[0] <= 'Z') return key[0] - 'A';
  }
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return code[3] - 'A';
  }
  return -1;
}

// The digit a top-row key stands for, as LetterIndex does for letters; -1 when none.
int DigitOf(std::string_view key, std::string_view code) {
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return code[5] - '0';
  }
  return -1;
}

bool IsPrintableAscii(std::string_view key) {
  return key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
}

// The key of a typed character: a `key` of one character, ASCII or not ("é" after a dead key,
// "ñ" on a Spanish layout, "€" with AltGr). Key names ("Dead", "Process") are more than one.
KeyDown TypedCharacter(std::string_view key) {
  std::size_t at = 0;
  const std::optional<char32_t> c = NextUtf8Character(key, at);
  if (!c || at != key.size()) return {};
  if (const std::optional<DosKey> typed = KeyForCharacter(*c)) return {KeyAction::kKey, *typed};
  return {};
}

struct Named {
  std::string_view name;
  std::uint8_t scan;
};
// The cursor block; the keypad without Num Lock reports the same names.
constexpr Named kNavigation[] = {
    {"Home", scan::kHome},      {"End", scan::kEnd},        {"ArrowUp", scan::kUp},
    {"ArrowDown", scan::kDown}, {"ArrowLeft", scan::kLeft}, {"ArrowRight", scan::kRight},
    {"PageUp", scan::kPgUp},    {"PageDown", scan::kPgDn},
};

}  // namespace

KeyDown ConvertKeyDown(std::string_view key, std::string_view code, Modifiers mods) {
  if (mods.meta) return {};
  const bool ctrl = mods.ctrl;
  const bool alt = mods.alt;
  // AltGr types characters such as @ or { on many layouts; Windows reports it as Ctrl+Alt.
  const bool alt_gr = ctrl && alt;

  if (key == "Enter" && alt && !ctrl) return Page(KeyAction::kFullscreen);
  if (key == "F11") return Page(KeyAction::kAspect);
  if (const int f = FunctionKeyNumber(key)) {
    const auto n = static_cast<std::uint8_t>(f - 1);
    if (alt) return Extended(static_cast<std::uint8_t>(kAltF1 + n));
    if (ctrl) return Extended(static_cast<std::uint8_t>(kCtrlF1 + n));
    if (mods.shift) return Extended(static_cast<std::uint8_t>(kShiftF1 + n));
    return Extended(static_cast<std::uint8_t>(scan::kF1 + n));
  }

  if (key == "Enter") return ctrl ? Ordinary(kCtrlEnter) : Ordinary(key::kEnter);
  if (key == "Escape") return Ordinary(key::kEsc);
  if (key == "Backspace") return ctrl ? Ordinary(kCtrlBackspace) : Ordinary(key::kBackspace);
  if (key == "Tab") {
    if (ctrl || alt) return {};  // the browser's and the system's (switching tabs, windows)
    return mods.shift ? Extended(scan::kShiftTab) : Ordinary(key::kTab);
  }
  for (const Named& n : kNavigation) {
    if (key == n.name) return Navigation(n.scan, ctrl);
  }
  if (key == "Insert") return Extended(scan::kIns);
  if (key == "Delete") return Extended(scan::kDel);
  // Ctrl+Break reaches the programs as Ctrl+C; browsers name it Cancel, or Pause.
  if ((key == "Cancel" || key == "Pause") && ctrl) return Ordinary(key::kCtrlC);
  if (key == "Clear") return Swallowed();  // keypad 5 without Num Lock

  if (alt_gr) return TypedCharacter(key);

  if (alt || ctrl) {
    if (const int letter = LetterIndex(key, code); letter >= 0) {
      if (alt) return Extended(kLetterScan[letter]);
      return Ordinary(static_cast<std::uint8_t>(letter + 1));  // Ctrl+A is 1
    }
    if (const int digit = DigitOf(key, code); digit >= 0) {
      if (ctrl) return {};  // browsers switch tabs with these
      return Extended(static_cast<std::uint8_t>(kAlt1 + (digit == 0 ? 9 : digit - 1)));
    }
    return IsPrintableAscii(key) ? Swallowed() : KeyDown{};
  }
  // A typed character, as in the window: its PC code, or the key typing fields refuse.
  return TypedCharacter(key);
}

}  // namespace platform::browser_keys
