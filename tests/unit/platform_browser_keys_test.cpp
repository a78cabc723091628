// Browser keydown events to DOS key codes: what the page passes to the programs, what it keeps
// for itself, and what it leaves to the browser.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/browser/keys.h"

namespace {

using platform::DosKey;
namespace bk = platform::browser_keys;
using bk::KeyAction;
using bk::KeyDown;
using bk::Modifiers;

// One row of the table: a keydown as the page reports it and the answer expected for it. The
// strings are bare pointers, so they have to be literals or otherwise outlive the test run; the
// c_str() of a temporary would dangle.
struct KeyCase {
  const char* name;
  // The key's meaning under the layout: UTF-8 text, such as the bytes C3 A9 for e acute, or a name
  // such as "ArrowLeft".
  const char* key;
  // The physical key, whatever the layout. It settles what the meaning cannot: Ctrl with the
  // Cyrillic letter on KeyC must still give 3, whereas Ctrl with "a" on KeyQ gives 1, not the 17
  // of a Q.
  const char* code;
  Modifiers mods;
  KeyDown expected;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of KeyCase.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

constexpr Modifiers kNone{};
// The flags go by position: Shift, Ctrl, Alt, Meta. A new order in Modifiers would still compile
// but change what the rows press.
constexpr Modifiers kShift{true, false, false, false};
constexpr Modifiers kCtrl{false, true, false, false};
constexpr Modifiers kAlt{false, false, true, false};
// Windows reports AltGr this way, so these rows expect the typed character: "@" on KeyQ gives '@',
// not a Ctrl or Alt combination of Q.
constexpr Modifiers kCtrlAlt{false, true, true, false};
constexpr Modifiers kMeta{false, false, false, true};

// True marks a scan code rather than a character: Ext(75) is Left, while Key(75) is a typed K. The
// cast avoids a narrowing error in the braces, but cuts values above 255 to their low byte.
constexpr KeyDown Ext(int scan) {
  return {KeyAction::kKey, {true, static_cast<std::uint8_t>(scan)}};
}
constexpr KeyDown Key(int code) {
  return {KeyAction::kKey, {false, static_cast<std::uint8_t>(code)}};
}
constexpr KeyDown Page(KeyAction action) { return {action, {}}; }
// The rows for dead keys, F12 and Cmd+R rest on a default KeyDown meaning that the browser keeps
// the event.
constexpr KeyDown kBrowsers{};
constexpr KeyDown kSwallowed{KeyAction::kSwallow, {}};

class BrowserKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeys, Convert) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(bk::ConvertKeyDown(c.key, c.code, c.mods), c.expected);
}

// Each row runs as a test numbered by its position, so a row put in the middle renumbers those
// after it. Function keys count up from a base for each modifier: F1 is 59, so F10 is 59 + 9 = 68.
// Alt+1 is 120 and Alt+0 is 129, since 0 follows 9 on the keyboard.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeys,
    ::testing::Values(
        // Typed characters come from the key's meaning under the layout.
        KeyCase{"letter", "a", "KeyA", kNone, Key('a')},
        KeyCase{"shifted letter", "A", "KeyA", kShift, Key('A')},
        KeyCase{"digit", "2", "Digit2", kNone, Key('2')},
        KeyCase{"space", " ", "Space", kNone, Key(' ')},
        KeyCase{"shifted punctuation on a German layout", "?", "Minus", kShift, Key('?')},
        KeyCase{"AltGr character on Windows", "@", "KeyQ", kCtrlAlt, Key('@')},
        // Characters beyond ASCII are their PC codes; those the PC lacks the key typing fields
        // refuse with a beep. A dead key gives nothing: its letter comes with the next key.
        KeyCase{"e acute on a French layout", "\xc3\xa9", "Digit2", kNone, Key(130)},
        KeyCase{"n tilde on a Spanish layout", "\xc3\xb1", "Semicolon", kNone, Key(164)},
        KeyCase{"capital C cedilla", "\xc3\x87", "Digit9", kShift, Key(128)},
        KeyCase{"AltGr character beyond ASCII", "\xc2\xbd", "KeyR", kCtrlAlt, Key(171)},
        KeyCase{"euro sign with AltGr", "\xe2\x82\xac", "KeyE", kCtrlAlt, Ext(241)},
        KeyCase{"Polish l with stroke", "\xc5\x82", "KeyL", kNone, Ext(241)},
        KeyCase{"dead key", "Dead", "BracketLeft", kNone, kBrowsers},
        KeyCase{"input method at work", "Process", "KeyA", kNone, kBrowsers},
        KeyCase{"a key name is no character", "Unidentified", "", kNone, kBrowsers},
        // Named keys.
        KeyCase{"Enter", "Enter", "Enter", kNone, Key(13)},
        KeyCase{"keypad Enter", "Enter", "NumpadEnter", kNone, Key(13)},
        KeyCase{"Ctrl+Enter", "Enter", "Enter", kCtrl, Key(10)},
        KeyCase{"Esc", "Escape", "Escape", kNone, Key(27)},
        KeyCase{"Backspace", "Backspace", "Backspace", kNone, Key(8)},
        KeyCase{"Ctrl+Backspace", "Backspace", "Backspace", kCtrl, Key(127)},
        KeyCase{"Tab", "Tab", "Tab", kNone, Key(9)},
        KeyCase{"Shift+Tab", "Tab", "Tab", kShift, Ext(15)},
        KeyCase{"Ctrl+Tab switches browser tabs", "Tab", "Tab", kCtrl, kBrowsers},
        KeyCase{"Left", "ArrowLeft", "ArrowLeft", kNone, Ext(75)},
        KeyCase{"keypad Right without Num Lock", "ArrowRight", "Numpad6", kNone, Ext(77)},
        KeyCase{"keypad 6 with Num Lock", "6", "Numpad6", kNone, Key('6')},
        KeyCase{"keypad 5 without Num Lock", "Clear", "Numpad5", kNone, kSwallowed},
        KeyCase{"Up", "ArrowUp", "ArrowUp", kNone, Ext(72)},
        KeyCase{"Down", "ArrowDown", "ArrowDown", kNone, Ext(80)},
        KeyCase{"Home", "Home", "Home", kNone, Ext(71)},
        KeyCase{"Ctrl+Home", "Home", "Home", kCtrl, Ext(119)},
        KeyCase{"Ctrl+End", "End", "End", kCtrl, Ext(117)},
        KeyCase{"Ctrl+PgUp", "PageUp", "PageUp", kCtrl, Ext(132)},
        KeyCase{"Ins", "Insert", "Insert", kNone, Ext(82)},
        KeyCase{"Del", "Delete", "Delete", kNone, Ext(83)},
        KeyCase{"Ctrl+Break", "Cancel", "Pause", kCtrl, Key(3)},
        KeyCase{"F1", "F1", "F1", kNone, Ext(59)}, KeyCase{"F10", "F10", "F10", kNone, Ext(68)},
        KeyCase{"Shift+F2", "F2", "F2", kShift, Ext(85)},
        KeyCase{"Ctrl+F1", "F1", "F1", kCtrl, Ext(94)},
        KeyCase{"Alt+F3", "F3", "F3", kAlt, Ext(106)},
        KeyCase{"F12 stays the browser's", "F12", "F12", kNone, kBrowsers},
        KeyCase{"F5 is the programs', as in the window", "F5", "F5", kNone, Ext(63)},
        // Ctrl and Alt combinations.
        KeyCase{"Ctrl+C", "c", "KeyC", kCtrl, Key(3)},
        KeyCase{"Ctrl+C on a Cyrillic layout", "\xd1\x81", "KeyC", kCtrl, Key(3)},
        KeyCase{"Ctrl+A on AZERTY is the A the user sees", "a", "KeyQ", kCtrl, Key(1)},
        KeyCase{"Alt+S", "s", "KeyS", kAlt, Ext(31)},
        KeyCase{"Option+S on a Mac types a sharp s", "\xc3\x9f", "KeyS", kAlt, Ext(31)},
        KeyCase{"Alt+1", "1", "Digit1", kAlt, Ext(120)},
        KeyCase{"Alt+0", "0", "Digit0", kAlt, Ext(129)},
        KeyCase{"Alt+1 on AZERTY", "&", "Digit1", kAlt, Ext(120)},
        KeyCase{"Ctrl+1 switches browser tabs", "1", "Digit1", kCtrl, kBrowsers},
        KeyCase{"Ctrl with punctuation", "-", "Minus", kCtrl, kSwallowed},
        KeyCase{"Cmd+R reloads", "r", "KeyR", kMeta, kBrowsers},
        // The page's own keys.
        KeyCase{"Alt+Enter", "Enter", "Enter", kAlt, Page(KeyAction::kFullscreen)},
        KeyCase{"F11", "F11", "F11", kNone, Page(KeyAction::kAspect)}));

}  // namespace
