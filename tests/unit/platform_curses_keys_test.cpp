// Terminal keys to DOS key codes: every key curses reports that the text-screen program can
// receive, the characters typed in raw mode, and what the PC could not type.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "platform/keyboard.h"
#include "platform/terminal/curses_keys.h"

// Has to come before curses.h, which reads it while being included to decide whether to declare
// the wide-character functions.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace {

using platform::DosKey;
namespace curses_keys = platform::curses_keys;

// Key codes have a table apart from typed characters because the numbers overlap: KEY_LEFT is 260,
// which is also the character U+0104. The unnamed namespace keeps this struct from clashing with
// the KeyCase of the browser key tests.
struct KeyCase {
  const char* name;
  int code;
  // Decides the answer for extended codes: the rows for "kHOM5" and "kHOM2" pass the same number,
  // yet the first must give 119 and the second nothing. The final digit is the modifier, 5 for
  // Ctrl and 2 for Shift.
  const char* curses_name;  // what keyname() says for the code
  // Empty when the key must give no keystroke at all, which differs from a DosKey whose code is 0.
  std::optional<DosKey> key;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

constexpr DosKey Ext(int scan) { return {true, static_cast<std::uint8_t>(scan)}; }
constexpr DosKey Key(int code) { return {false, static_cast<std::uint8_t>(code)}; }

class KeyCodes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodes, GiveTheBiosKeystroke) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(curses_keys::FromKeyCode(c.code, c.curses_name), c.key);
}

// Keys with modifiers get codes from 512 up, assigned per terminal description at run time;
// only their names are fixed.
constexpr int kSomeExtendedCode = 560;

// The keypad's corner keys must give the same scan codes as the keys they double, so KEY_A1 and
// KEY_HOME are both 71. Function keys count up from 59, making F3 59 + 2 = 61, and stop at F10.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodes,
    ::testing::Values(
        KeyCase{"Left", KEY_LEFT, "KEY_LEFT", Ext(75)},
        KeyCase{"Right", KEY_RIGHT, "KEY_RIGHT", Ext(77)}, KeyCase{"Up", KEY_UP, "KEY_UP", Ext(72)},
        KeyCase{"Down", KEY_DOWN, "KEY_DOWN", Ext(80)},
        KeyCase{"Home", KEY_HOME, "KEY_HOME", Ext(71)},
        KeyCase{"keypad Home", KEY_A1, "KEY_A1", Ext(71)},
        KeyCase{"End", KEY_END, "KEY_END", Ext(79)},
        KeyCase{"keypad End", KEY_C1, "KEY_C1", Ext(79)},
        KeyCase{"PgUp", KEY_PPAGE, "KEY_PPAGE", Ext(73)},
        KeyCase{"keypad PgUp", KEY_A3, "KEY_A3", Ext(73)},
        KeyCase{"PgDn", KEY_NPAGE, "KEY_NPAGE", Ext(81)},
        KeyCase{"keypad PgDn", KEY_C3, "KEY_C3", Ext(81)},
        KeyCase{"Ins", KEY_IC, "KEY_IC", Ext(82)}, KeyCase{"Del", KEY_DC, "KEY_DC", Ext(83)},
        KeyCase{"Shift+Tab", KEY_BTAB, "KEY_BTAB", Ext(15)},
        KeyCase{"keypad Enter", KEY_ENTER, "KEY_ENTER", Key(13)},
        KeyCase{"Backspace key", KEY_BACKSPACE, "KEY_BACKSPACE", Key(8)},
        KeyCase{"F1", KEY_F(1), "KEY_F(1)", Ext(59)}, KeyCase{"F3", KEY_F(3), "KEY_F(3)", Ext(61)},
        KeyCase{"F10", KEY_F(10), "KEY_F(10)", Ext(68)},
        KeyCase{"F11 has no PC code here", KEY_F(11), "KEY_F(11)", std::nullopt},
        KeyCase{"Ctrl+Home", kSomeExtendedCode, "kHOM5", Ext(119)},
        KeyCase{"Ctrl+End", kSomeExtendedCode, "kEND5", Ext(117)},
        KeyCase{"Shift+Home is not Ctrl+Home", kSomeExtendedCode, "kHOM2", std::nullopt},
        KeyCase{"mouse", KEY_MOUSE, "KEY_MOUSE", std::nullopt},
        KeyCase{"unnamed", kSomeExtendedCode, "", std::nullopt}));

struct CharCase {
  const char* name;
  // The character's Unicode value, not its PC code: 0x00E9 goes in and 130 comes out.
  wchar_t typed;
  std::optional<DosKey> key;
};
void PrintTo(const CharCase& c, std::ostream* os) { *os << c.name; }

class TypedCharacters : public ::testing::TestWithParam<CharCase> {};

TEST_P(TypedCharacters, GiveTheirPcCode) {
  const CharCase& c = GetParam();
  EXPECT_EQ(curses_keys::FromCharacter(c.typed), c.key);
}

// Enter may arrive as CR or LF and Backspace as 127 or 8, so each pair must end in one code, 13
// and 8. The smiley is refused because its PC code is 1, which a program would take for Ctrl+A. A
// character the PC lacks still gives a key, for the beep, while the C1 code gives none.
INSTANTIATE_TEST_SUITE_P(
    Characters, TypedCharacters,
    ::testing::Values(
        CharCase{"letter", L'a', Key('a')}, CharCase{"digit", L'7', Key('7')},
        CharCase{"blank", L' ', Key(32)}, CharCase{"Enter in raw mode (CR)", L'\r', Key(13)},
        CharCase{"Enter as LF", L'\n', Key(13)}, CharCase{"Backspace as DEL", 127, Key(8)},
        CharCase{"Backspace as ^H", 8, Key(8)}, CharCase{"Esc", 27, Key(27)},
        CharCase{"Tab", L'\t', Key(9)}, CharCase{"Ctrl+C", 3, Key(3)},
        CharCase{"Ctrl+@ (NUL)", 0, Ext(3)}, CharCase{"e acute is PC code 130", 0x00E9, Key(130)},
        CharCase{"light shade is PC code 176", 0x2591, Key(176)},
        CharCase{"no-break space is a blank", 0x00A0, Key(32)},
        // Characters the PC lacks come as the one key typing fields refuse with a beep.
        CharCase{"euro sign: not on the PC", 0x20AC, Ext(platform::scan::kNoPcCharacter)},
        CharCase{"CJK: not on the PC", 0x4E2D, Ext(platform::scan::kNoPcCharacter)},
        CharCase{"smiley is a PC glyph, but of a control code", 0x263A,
                 Ext(platform::scan::kNoPcCharacter)},
        CharCase{"a C1 control code is no character", 0x0085, std::nullopt}));

}  // namespace
