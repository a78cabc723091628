#include "toolkit/edit_field.h"

#include <cstdint>

#include "platform/keyboard.h"
#include "toolkit/colours.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace toolkit {
namespace {

constexpr int kInk = colour::kWhite;      // the field draws in white
constexpr int kPaper = colour::kBlack;    // and erases in black
constexpr int kTextRaise = 2;             // the text sits two pixels above the field's y
constexpr std::uint8_t kFirstTyped = 32;  // blank
constexpr std::uint8_t kLastTyped = 127;  // DEL is typed like any other character
constexpr std::size_t kMaxText = 255;     // a text holds at most 255 characters

// The cursor block: one character cell beyond the text, plus one pixel column to its right.
void FillCursor(int x, int y, const std::string& text) {
  const int left = x + gfx::TextPixelWidth(text);
  const int right = x + gfx::TextPixelWidth(text + "M");
  gfx::FillBar(left, y - kTextRaise, right, y - kTextRaise - 1 + gfx::TextPixelHeight("M"));
}

}  // namespace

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

    key = platform::ReadKey().code;  // of an extended key, the scan code stands in

    gfx::SetFillColour(kPaper);
    if (cursor_shown) FillCursor(x, y, text);

    if (key == platform::key::kBackspace) {
      if (text.empty()) {
        Beep();
      } else {
        text.pop_back();
      }
    } else if (key >= kFirstTyped && key <= kLastTyped) {
      if (has_room && text.size() < kMaxText) {
        char c = static_cast<char>(key);
        if (game && text.empty() && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        text.push_back(c);
      } else {
        Beep();
      }
    }
  } while (key != platform::key::kEnter && key != platform::key::kEsc);

  if (key == platform::key::kEsc) {
    text = original;
    return kFieldEsc;
  }
  return kFieldEnter;
}

}  // namespace toolkit
