// Host keys to DOS key codes: every key the programs use, and the window's own keys.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/keys.h"

namespace {

using platform::sdl::ConvertKeyDown;
using platform::sdl::ConvertText;
using platform::sdl::DosKey;
using platform::sdl::KeyAction;

struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  std::uint16_t mod;
  bool extended;
  int code;
};

// Names the case in test output, rather than dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyDownTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDownTable, GivesTheBiosKeystroke) {
  const KeyCase& c = GetParam();
  const auto down = ConvertKeyDown(c.sym, c.mod);
  ASSERT_EQ(down.action, KeyAction::kKey) << c.name;
  EXPECT_EQ(down.key, (DosKey{c.extended, static_cast<std::uint8_t>(c.code)})) << c.name;
}

constexpr std::uint16_t kNone = KMOD_NONE;
constexpr std::uint16_t kNum = KMOD_NUM;  // Num Lock on, as on most desktops

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownTable,
    ::testing::Values(
        KeyCase{"Enter", SDLK_RETURN, kNone, false, 13},
        KeyCase{"Enter with Num Lock", SDLK_RETURN, kNum, false, 13},
        KeyCase{"Shift+Enter", SDLK_RETURN, KMOD_LSHIFT, false, 13},
        KeyCase{"keypad Enter", SDLK_KP_ENTER, kNum, false, 13},
        KeyCase{"Esc", SDLK_ESCAPE, kNone, false, 27},
        KeyCase{"Backspace", SDLK_BACKSPACE, kNone, false, 8},
        KeyCase{"Tab", SDLK_TAB, kNone, false, 9},
        KeyCase{"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, true, 15},
        KeyCase{"right Shift+Tab", SDLK_TAB, KMOD_RSHIFT, true, 15},
        KeyCase{"Ctrl+C", SDLK_c, KMOD_LCTRL, false, 3},
        KeyCase{"Ctrl+Shift+C", SDLK_c, KMOD_RCTRL | KMOD_LSHIFT, false, 3},
        KeyCase{"Ctrl+A", SDLK_a, KMOD_LCTRL, false, 1},
        KeyCase{"Ctrl+Break", SDLK_PAUSE, KMOD_LCTRL, false, 3},
        KeyCase{"Alt+S", SDLK_s, KMOD_LALT, true, 31},
        KeyCase{"right Alt+S", SDLK_s, KMOD_RALT, true, 31},
        KeyCase{"Alt+Q", SDLK_q, KMOD_LALT, true, 16},
        KeyCase{"Alt+M", SDLK_m, KMOD_LALT, true, 50}, KeyCase{"F1", SDLK_F1, kNone, true, 59},
        KeyCase{"F2", SDLK_F2, kNone, true, 60}, KeyCase{"F3", SDLK_F3, kNum, true, 61},
        KeyCase{"F9", SDLK_F9, kNone, true, 67},
        KeyCase{"Shift+F1", SDLK_F1, KMOD_LSHIFT, true, 84},
        KeyCase{"Ctrl+F1", SDLK_F1, KMOD_LCTRL, true, 94},
        KeyCase{"Alt+F1", SDLK_F1, KMOD_LALT, true, 104},
        KeyCase{"Home", SDLK_HOME, kNone, true, 71}, KeyCase{"Up", SDLK_UP, kNone, true, 72},
        KeyCase{"PgUp", SDLK_PAGEUP, kNone, true, 73}, KeyCase{"Left", SDLK_LEFT, kNone, true, 75},
        KeyCase{"Right", SDLK_RIGHT, kNone, true, 77}, KeyCase{"End", SDLK_END, kNone, true, 79},
        KeyCase{"Down", SDLK_DOWN, kNum, true, 80}, KeyCase{"PgDn", SDLK_PAGEDOWN, kNone, true, 81},
        KeyCase{"Ins", SDLK_INSERT, kNone, true, 82}, KeyCase{"Del", SDLK_DELETE, kNone, true, 83},
        KeyCase{"Shift+Up", SDLK_UP, KMOD_LSHIFT, true, 72},
        KeyCase{"Ctrl+Home", SDLK_HOME, KMOD_LCTRL, true, 119},
        KeyCase{"Ctrl+End", SDLK_END, KMOD_RCTRL, true, 117},
        KeyCase{"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, true, 115},
        KeyCase{"Ctrl+Right", SDLK_RIGHT, KMOD_LCTRL, true, 116},
        KeyCase{"Ctrl+PgUp", SDLK_PAGEUP, KMOD_LCTRL, true, 132},
        KeyCase{"Ctrl+PgDn", SDLK_PAGEDOWN, KMOD_LCTRL, true, 118},
        // The keypad without Num Lock is the cursor block.
        KeyCase{"keypad 7 as Home", SDLK_KP_7, kNone, true, 71},
        KeyCase{"keypad 8 as Up", SDLK_KP_8, kNone, true, 72},
        KeyCase{"keypad 9 as PgUp", SDLK_KP_9, kNone, true, 73},
        KeyCase{"keypad 4 as Left", SDLK_KP_4, kNone, true, 75},
        KeyCase{"keypad 6 as Right", SDLK_KP_6, kNone, true, 77},
        KeyCase{"keypad 1 as End", SDLK_KP_1, kNone, true, 79},
        KeyCase{"keypad 2 as Down", SDLK_KP_2, kNone, true, 80},
        KeyCase{"keypad 3 as PgDn", SDLK_KP_3, kNone, true, 81},
        KeyCase{"keypad 0 as Ins", SDLK_KP_0, kNone, true, 82},
        KeyCase{"keypad point as Del", SDLK_KP_PERIOD, kNone, true, 83},
        KeyCase{"Ctrl+keypad 7 as Ctrl+Home", SDLK_KP_7, KMOD_LCTRL, true, 119},
        KeyCase{"Ctrl+keypad 1 as Ctrl+End", SDLK_KP_1, KMOD_LCTRL, true, 117}),
    [](const ::testing::TestParamInfo<KeyCase>& param_info) {
      std::string name;
      for (const char* p = param_info.param.name; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      }
      return name;
    });

// Keys that type a character leave it to the text input event, so it is never typed twice.
TEST(SdlKeys, PrintableKeysComeAsText) {
  const struct {
    SDL_Keycode sym;
    std::uint16_t mod;
  } cases[] = {
      {SDLK_a, KMOD_NONE},
      {SDLK_a, KMOD_LSHIFT},
      {SDLK_z, KMOD_CAPS},
      {SDLK_1, KMOD_NONE},
      {SDLK_9, KMOD_NUM},
      {SDLK_0, KMOD_RSHIFT},
      {SDLK_SPACE, KMOD_NONE},
      {SDLK_COMMA, KMOD_NONE},
      {SDLK_SLASH, KMOD_LSHIFT},
      {SDLK_MINUS, KMOD_NONE},
      {SDLK_QUOTE, KMOD_NONE},
      {SDLK_KP_5, KMOD_NUM},
      {SDLK_KP_1, KMOD_NUM},
      {SDLK_KP_PERIOD, KMOD_NUM},
      {SDLK_KP_PLUS, KMOD_NONE},
      // AltGr types characters such as @ on many layouts: text, not Alt+letter.
      {SDLK_q, KMOD_MODE},
      {SDLK_q, KMOD_RALT | KMOD_LCTRL},
  };
  for (const auto& c : cases) {
    const auto down = ConvertKeyDown(c.sym, c.mod);
    EXPECT_EQ(down.action, KeyAction::kText) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    EXPECT_FALSE(down.swallow_text);
  }
}

// The keys as text: ordinary codes as their bytes, extended keys as <ext N>.
std::string Typed(const std::vector<DosKey>& keys) {
  std::string out;
  for (const DosKey& key : keys) {
    out += key.extended ? "<ext " + std::to_string(key.code) + ">"
                        : std::string(1, static_cast<char>(key.code));
  }
  return out;
}

TEST(SdlKeys, TextGivesItsCharacterCodes) {
  const struct {
    const char* name;
    std::string utf8;
    std::string keys;
  } cases[] = {
      {"letter", "a", "a"},
      {"shifted letters keep their case", "A", "A"},
      {"digits", "09", "09"},
      {"blank", " ", " "},
      {"punctuation", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
      {"an input method may deliver several characters at once", "Quiz 42?", "Quiz 42?"},
      // Characters of the PC set as their PC codes, however the keyboard made them.
      {"e acute", "\xC3\xA9", "\x82"},
      {"n tilde and capital C cedilla", "\xC3\xB1\xC3\x87", "\xA4\x80"},
      {"u umlaut from a dead key", "\xC3\xBC", "\x81"},
      {"sharp s", "\xC3\x9F", "\xE1"},
      {"inverted question mark", "\xC2\xBF", "\xA8"},
      {"no-break space, which the PC shows as nothing", "\xC2\xA0", " "},
      {"accented word", "\xC3\xA9t\xC3\xA9", "\x82t\x82"},
      // Characters the PC lacks: the one key typing fields refuse, one for each character.
      {"euro sign", "\xE2\x82\xAC", "<ext 241>"},
      {"Polish l and a CJK character", "\xC5\x82\xE4\xB8\xAD", "<ext 241><ext 241>"},
      {"an emoji", "\xF0\x9F\x99\x82", "<ext 241>"},
      // No text at all.
      {"control characters", "\x7F\t", ""},
      {"bytes that are no UTF-8", "\xE9t\xC3", "t"},
      {"an overlong blank", "\xC0\xA0", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Typed(ConvertText(c.utf8)), c.keys) << c.name;
}

// Each keystroke is one key: the key-down of a key that types leaves its character to the text,
// and a combination whose key-down gave a key drops the text some systems send after it.
TEST(SdlKeys, EachKeystrokeIsOneKey) {
  platform::sdl::KeyEvents events;
  std::vector<DosKey> keys;
  // One keystroke: its key-down, the text the system sends for it (if any), its release.
  const auto keystroke = [&](SDL_Keycode sym, std::uint16_t mod, const char* utf8) {
    const platform::sdl::KeyDown down = events.Down(sym, mod);
    if (down.action == KeyAction::kKey) keys.push_back(down.key);
    if (utf8) {
      for (const DosKey& key : events.Text(utf8)) keys.push_back(key);
    }
    events.Up();
  };
  keystroke(SDLK_2, KMOD_NONE, "\xC3\xA9");  // é on a French layout's 2 key
  // A dead circumflex gives nothing; the "o" after it comes as its composed letter.
  keystroke(SDLK_CARET, KMOD_NONE, nullptr);
  keystroke(SDLK_o, KMOD_NONE, "\xC3\xB4");
  keystroke(SDLK_e, KMOD_MODE, "\xE2\x82\xAC");  // AltGr+E types the euro sign: refused, once
  keystroke(SDLK_s, KMOD_LALT, "s");             // Alt+S, with a stray "s" after it
  keystroke(SDLK_s, KMOD_NONE, "s");
  keystroke(SDLK_c, KMOD_LCTRL, "c");  // Ctrl+C, the same
  // A layout whose key reports its accented letter as the keycode (é as 233) types through text.
  keystroke(static_cast<SDL_Keycode>(0xE9), KMOD_NONE, "\xC3\xA9");
  // An input method commits a word without key-downs of its own.
  for (const DosKey& key : events.Text("\xC3\xB1u")) keys.push_back(key);
  EXPECT_EQ(Typed(keys), "\x82\x93<ext 241><ext 31>s\x03\x82\xA4u");
}

TEST(SdlKeys, WindowKeysAreNotPassedOn) {
  EXPECT_EQ(ConvertKeyDown(SDLK_RETURN, KMOD_LALT).action, KeyAction::kFullscreen);
  EXPECT_EQ(ConvertKeyDown(SDLK_RETURN, KMOD_RALT | KMOD_NUM).action, KeyAction::kFullscreen);
  EXPECT_EQ(ConvertKeyDown(SDLK_KP_ENTER, KMOD_LALT).action, KeyAction::kFullscreen);
  EXPECT_EQ(ConvertKeyDown(SDLK_F12, KMOD_NONE).action, KeyAction::kScreenshot);
  EXPECT_EQ(ConvertKeyDown(SDLK_F12, KMOD_LSHIFT).action, KeyAction::kScreenshot);
  EXPECT_EQ(ConvertKeyDown(SDLK_F11, KMOD_NONE).action, KeyAction::kAspect);
  EXPECT_EQ(ConvertKeyDown(SDLK_F10, KMOD_NONE).action, KeyAction::kScaling);
  EXPECT_EQ(ConvertKeyDown(SDLK_F10, KMOD_LSHIFT).action, KeyAction::kScaling);
}

// Where the key-down already gave a code for a Ctrl or Alt combination, a text event some
// systems send after it (Alt+S as "s") must be dropped; plain keys must not drop text.
TEST(SdlKeys, CombinationsSwallowTheirText) {
  EXPECT_TRUE(ConvertKeyDown(SDLK_s, KMOD_LALT).swallow_text);
  EXPECT_TRUE(ConvertKeyDown(SDLK_c, KMOD_LCTRL).swallow_text);
  EXPECT_TRUE(ConvertKeyDown(SDLK_1, KMOD_LCTRL).swallow_text);
  EXPECT_EQ(ConvertKeyDown(SDLK_1, KMOD_LCTRL).action, KeyAction::kNone);
  EXPECT_TRUE(ConvertKeyDown(SDLK_COMMA, KMOD_LALT).swallow_text);
  EXPECT_FALSE(ConvertKeyDown(SDLK_RETURN, KMOD_NONE).swallow_text);
  EXPECT_FALSE(ConvertKeyDown(SDLK_F1, KMOD_NONE).swallow_text);
  EXPECT_FALSE(ConvertKeyDown(SDLK_TAB, KMOD_LSHIFT).swallow_text);
}

TEST(SdlKeys, ModifiersAndUnknownKeysGiveNothing) {
  for (const SDL_Keycode sym : {SDLK_LSHIFT, SDLK_RCTRL, SDLK_LALT, SDLK_CAPSLOCK,
                                SDLK_NUMLOCKCLEAR, SDLK_LGUI, SDLK_PAUSE, SDLK_PRINTSCREEN}) {
    EXPECT_EQ(ConvertKeyDown(sym, KMOD_NONE).action, KeyAction::kNone) << SDL_GetKeyName(sym);
  }
  EXPECT_EQ(ConvertKeyDown(SDLK_KP_5, KMOD_NONE).action, KeyAction::kNone);
}

}  // namespace
