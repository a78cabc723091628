#include "toolkit/edit_field.h"

#include <cstdint>

#include "platform/keyboard.h"
#include "toolkit/colours.h"
#include "toolkit/font8x8.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace toolkit {
namespace {

constexpr int kInk = colour::kWhite;    // the field draws in white
constexpr int kPaper = colour::kBlack;  // and erases in black
constexpr int kTextRaise = 2;           // the text sits two pixels above the field's y
constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kLastAscii = 127;  // DEL is typed like any other character
constexpr std::uint8_t kNoKey = 255;      // what the key waits take for no key
constexpr std::size_t kMaxText = 255;     // a text holds at most 255 characters

// The PC set's lower-case letters that have a capital in it too.
struct CasePair {
  std::uint8_t lower, upper;
};
constexpr CasePair kPcCapitals[] = {
    {135, 128},  // ç Ç
    {129, 154},  // ü Ü
    {130, 144},  // é É
    {132, 142},  // ä Ä
    {134, 143},  // å Å
    {145, 146},  // æ Æ
    {148, 153},  // ö Ö
    {164, 165},  // ñ Ñ
};

std::uint8_t Capital(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 'a' + 'A');
  for (const CasePair& pair : kPcCapitals) {
    if (pair.lower == c) return pair.upper;
  }
  return c;
}

// The cursor block: one character cell beyond the text, plus one pixel column to its right.
void FillCursor(int x, int y, const std::string& text) {
  const int left = x + gfx::TextPixelWidth(text);
  const int right = x + gfx::TextPixelWidth(text + "M");
  gfx::FillBar(left, y - kTextRaise, right, y - kTextRaise - 1 + gfx::TextPixelHeight("M"));
}

}  // namespace

bool TypedCharacter(std::uint8_t code) {
  if (code < kBlank || code == kNoKey) return false;
  if (code == kBlank) return true;
  for (const std::uint8_t row : gfx::kFont8x8[code]) {
    if (row != 0) return true;
  }
  return false;
}

bool RefusedCharacter(platform::DosKey key) {
  if (key.extended) return key.code == platform::scan::kNoPcCharacter;
  return key.code > kLastAscii && key.code != kNoKey && !TypedCharacter(key.code);
}

int EditField(int x, int y, int max_length, std::string& text, FieldForm form) {
  const std::string original = text;
  const bool game = form == FieldForm::Game;
  std::uint8_t key = 0;
  do {
    gfx::SetDrawColour(kInk);
    gfx::SetFillColour(kInk);
    gfx::DrawText(x, y - kTextRaise, text);
    const bool has_room = static_cast<long>(text.size()) < max_length;
    const bool cursor_shown = game || has_room;
    if (cursor_shown) FillCursor(x, y, text);

    const platform::DosKey typed = platform::ReadKey();
    key = typed.code;  // of an extended key, the scan code stands in

    gfx::SetFillColour(kPaper);
    if (cursor_shown) FillCursor(x, y, text);

    if (key == platform::key::kBackspace) {
      if (text.empty()) {
        Beep();
      } else {
        text.pop_back();
      }
    } else if (typed.extended ? key >= kBlank && key <= kLastAscii : TypedCharacter(key)) {
      if (has_room && text.size() < kMaxText) {
        text.push_back(static_cast<char>(game && text.empty() ? Capital(key) : key));
      } else {
        Beep();
      }
    } else if (RefusedCharacter(typed)) {
      Beep();
    }
  } while (key != platform::key::kEnter && key != platform::key::kEsc);

  if (key == platform::key::kEsc) {
    text = original;
    return kFieldEsc;
  }
  return kFieldEnter;
}

}  // namespace toolkit
