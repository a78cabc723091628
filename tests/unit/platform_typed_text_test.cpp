// Typed text to keys, and PC text to UTF-8: what every backend and the printer share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/typed_text.h"
#include "platform/utf8.h"
#include "tests/support/dos_key_print.h"

namespace {

using platform::DosKey;

TEST(Utf8, DecodesWholeShortestFormCharactersOnly) {
  const struct {
    const char* name;
    std::string text;
    std::vector<long> characters;  // -1 for a byte that starts no character
  } cases[] = {
      {"ASCII", "a~", {'a', '~'}},
      {"two, three and four bytes",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       {0xE9, 0x20AC, 0x1F600}},
      {"the last character of Unicode", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"beyond it", "\xF4\x90\x80\x80", {-1, -1, -1, -1}},
      {"an overlong slash", "\xC0\xAF", {-1, -1}},
      {"an overlong three-byte form", "\xE0\x80\xAF", {-1, -1, -1}},
      {"a surrogate", "\xED\xA0\x80", {-1, -1, -1}},
      {"a cut character keeps the next one",
       "\xE2\x82"
       "a",
       {-1, -1, 'a'}},
      {"a continuation byte alone", "\x80", {-1}},
      {"a PC code", "Caf\x82", {'C', 'a', 'f', -1}},
  };
  for (const auto& c : cases) {
    std::vector<long> got;
    for (std::size_t at = 0; at < c.text.size();) {
      const auto ch = platform::NextUtf8Character(c.text, at);
      got.push_back(ch ? static_cast<long>(*ch) : -1);
    }
    EXPECT_EQ(got, c.characters) << c.name;
  }
  for (const char32_t ch : {U'a', U'\u00e9', U'\u20ac', U'\U0001F600', U'\U0010FFFF'}) {
    std::string text;
    platform::AppendUtf8(text, ch);
    std::size_t at = 0;
    EXPECT_EQ(platform::NextUtf8Character(text, at), ch);
    EXPECT_EQ(at, text.size());
  }
}

// What a printout shows, typed again, is the same PC code: every character code from the blank
// on but the house (127), whose glyph no keyboard types as a character of the set, and the
// no-break space (255), which is typed as the blank it shows.
TEST(TypedText, APrintoutsCharactersTypeTheirOwnCodes) {
  EXPECT_EQ(platform::KeysForText(platform::cp437::ToUtf8("\xFF")),
            (std::vector<DosKey>{{false, ' '}}));
  for (int code = 32; code < 255; ++code) {
    if (code == 127) continue;
    const std::string shown = platform::cp437::ToUtf8(std::string(1, static_cast<char>(code)));
    const std::vector<DosKey> typed = platform::KeysForText(shown);
    ASSERT_EQ(typed.size(), 1u) << code;
    EXPECT_EQ(typed[0], (DosKey{false, static_cast<std::uint8_t>(code)})) << code;
  }
}

TEST(TypedText, PrintoutsKeepTheirLayoutControls) {
  // Tab, line feed, form feed and carriage return stay; other control codes show their pictures,
  // code 0 a blank, as on the PC's screen.
  EXPECT_EQ(platform::cp437::ToUtf8(std::string("a\t\n\f\r\x01\x1B\x7F", 8) + std::string(1, '\0')),
            "a\t\n\f\r\u263a\u2190\u2302 ");
}

TEST(TypedText, CharactersOutsideThePcSetAreTheRefusedKey) {
  const DosKey refused{true, platform::scan::kNoPcCharacter};
  for (const char32_t c : {U'\u20ac', U'\u0142', U'\u263a', U'\u4e2d', U'\U0001F600'}) {
    EXPECT_EQ(platform::KeyForCharacter(c), refused) << static_cast<long>(c);
  }
  // Control characters are the keys', not text's: nothing.
  for (const char32_t c : {U'\t', U'\r', U'\x7f', U'\x85'}) {
    EXPECT_EQ(platform::KeyForCharacter(c), std::nullopt) << static_cast<long>(c);
  }
}

}  // namespace
