#include "editor/answer_line.h"

#include <cstddef>
#include <cstdint>

#include "editor/field_result.h"
#include "editor/text_mode.h"
#include "platform/keyboard.h"
#include "toolkit/colours.h"
#include "toolkit/edit_field.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

struct Line {
  int x, y, m;
  std::string b;
  int p = 0;
  bool insert = false;

  int Length() const { return static_cast<int>(b.size()); }
  bool Full() const { return Length() >= m; }
  std::size_t At() const { return static_cast<std::size_t>(p); }

  // The text and black from its end to the end of the field.
  void Draw() const {
    gfx::SetDrawColour(colour::kWhite);
    gfx::DrawText(x, y, b);
    ClearFrom(Length());
  }
  void ClearFrom(int column) const {
    gfx::SetFillColour(colour::kBlack);
    gfx::FillBar(x + 8 * column, y, x + 8 * m, y + 7);
  }
  // On the rule row under the character; three rows thick in insert mode.
  void Cursor(bool show) const {
    const int left = x + 8 * p;
    gfx::SetDrawColour(show ? colour::kSkyBlue : colour::kOrange);
    gfx::DrawLine(left, y + 8, left + 7, y + 8);
    if (insert) {
      gfx::SetDrawColour(show ? colour::kSkyBlue : colour::kBlack);
      gfx::DrawLine(left, y + 9, left + 7, y + 9);
      gfx::DrawLine(left, y + 10, left + 7, y + 10);
    }
    gfx::SetDrawColour(colour::kWhite);
  }

  void Backspace() {
    if (b.empty() || p == 0) {
      toolkit::Beep();
    } else if (Full() && p == m - 1) {
      b.pop_back();  // the cursor rests on the last character of a full line: that one goes
    } else {
      b.erase(At() - 1, 1);
      --p;
      ClearFrom(p);
    }
  }

  void Type(char c) {
    if (Full() && insert) {
      toolkit::Beep();
    } else {
      if (insert) {
        ClearFrom(p);
        b.insert(At(), 1, c);
      } else if (p == Length()) {
        b.push_back(c);
      } else {
        gfx::SetDrawColour(colour::kBlack);
        gfx::DrawText(x + 8 * p, y, std::string(1, b[At()]));
        b[At()] = c;
      }
      ++p;
    }
    if (p >= m) p = m - 1;
  }

  void Delete() {
    if (p < Length()) {
      b.erase(At(), 1);
      ClearFrom(p);
    } else {
      toolkit::Beep();
    }
  }
};

// Code 13, 27 or 9 leaves whether it came as an extended key or not.
bool EndsField(std::uint8_t code, bool extended) {
  if (code == platform::key::kEnter || code == platform::key::kEsc || code == platform::key::kTab) {
    return true;
  }
  if (!extended) return false;
  switch (code) {
    case platform::scan::kCtrlEnd:
    case platform::scan::kCtrlHome:
    case platform::scan::kShiftTab:
    case platform::scan::kAltS:
    case platform::scan::kUp:
    case platform::scan::kDown:
    case platform::scan::kF2:
    case platform::scan::kF3:
    case platform::scan::kCloseRequest: return true;
    default: return false;
  }
}

// The result of an extended key, or kFieldNone for the keys that edit or are refused.
int ExtendedKey(Line& line, std::uint8_t code) {
  switch (code) {
    case platform::scan::kF1: TextModeHelp(); break;
    case platform::scan::kF2: return kFieldReview;
    case platform::scan::kF3: return kFieldDiskMenu;
    case platform::scan::kHome: line.p = 0; break;
    case platform::scan::kUp: return kFieldUp;
    case platform::scan::kLeft:
      if (line.p > 0) --line.p;
      break;
    case platform::scan::kRight:
      if (line.p < line.Length() && line.p < line.m - 1) ++line.p;
      break;
    case platform::scan::kEnd:
      line.p = line.Length();
      if (line.p == line.m) line.p = line.m - 1;
      break;
    case platform::scan::kDown: return kFieldDown;
    case platform::scan::kIns: line.insert = !line.insert; break;
    case platform::scan::kDel: line.Delete(); break;
    case platform::scan::kCloseRequest:
      // The window's close asks as Esc does, but keeps what was typed here: after "No" the
      // answer is still there.
      return kFieldEsc;
    default:
      // Leaving keys without a result of their own beep as well.
      toolkit::Beep();
      switch (code) {
        case platform::scan::kShiftTab: return kFieldShiftTab;
        case platform::scan::kCtrlHome: return kFieldCtrlHome;
        case platform::scan::kCtrlEnd: return kFieldCtrlEnd;
        case platform::scan::kAltS: return kFieldAltS;
        default: break;
      }
      break;
  }
  return kFieldNone;
}

}  // namespace

int EditAnswerLine(int x, int y, int max_length, std::string& answer) {
  if (max_length < 1) return kFieldNone;  // no room for a cursor: nothing to edit
  Line line{x, y, max_length, answer.substr(0, static_cast<std::size_t>(max_length))};
  gfx::SetFillColour(colour::kBlack);
  int result = kFieldNone;
  for (;;) {
    line.Draw();
    const bool cursor = line.p < line.m;
    if (cursor) line.Cursor(true);
    const auto [extended, code] = toolkit::WaitKey();
    if (cursor) line.Cursor(false);

    if (extended) {
      result = ExtendedKey(line, code);
    } else if (code == platform::key::kEsc) {
      return kFieldEsc;
    } else if (code == platform::key::kEnter) {
      result = kFieldEnter;
    } else if (code == platform::key::kBackspace) {
      line.Backspace();
    } else if (toolkit::TypedCharacter(code)) {
      line.Type(static_cast<char>(code));
    } else {
      toolkit::Beep();  // Tab among them
      if (code == platform::key::kTab) result = kFieldTab;
    }
    if (EndsField(code, extended)) break;
  }
  if (!line.b.empty()) line.Draw();
  answer = line.b;
  return result;
}

}  // namespace editor
