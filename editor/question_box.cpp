/*
 * Runs the question text box: a key loop over an edit buffer in which each display line is
 * followed by a separator position. The stored text is turned into that buffer on entry and back
 * on leaving, and in between the buffer and the cursor position p are the whole editing state.
 * Edits that can move words go through the shared word wrap and redraw all lines, while a plain
 * overwrite redraws one character. A key that ends the field sets the result in the loop and must
 * also be known to EndsField, or the loop goes on.
 */
#include "editor/question_box.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "content/reflow.h"
#include "editor/field_result.h"
#include "editor/text_mode.h"
#include "platform/keyboard.h"
#include "toolkit/colours.h"
#include "toolkit/edit_field.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

// The box edits the question in the edit buffer of the shared word wrap.
using content::kBoxLines;
using content::kEndCursor;
using content::kFirstSeparator;
using content::kLastCursor;
using content::kLineColumns;
using content::kLineSpan;
using content::kSecondSeparator;
using content::MakeEditBuffer;
using content::QuestionFromEditBuffer;
using content::Reflow;

constexpr int kLineWidth = 240;  // the black bar behind a line: its 30 columns and one pixel more

// The cursor is not drawn behind a line's last column.
bool OnSeparator(int p) { return p == kFirstSeparator || p == kSecondSeparator || p == kEndCursor; }

// The cursor lies on the rule row under its character; in insert mode it is three rows thick.
void DrawCursor(int x, int y, int p, bool insert, bool show) {
  // Remainder and quotient of p give column and line. With a line span of 31, p = 35 is column 4
  // of the second line, 32 pixels right of x and one line step down.
  const int left = x + 8 * (p % kLineSpan);
  const int row = y + kFieldLineStep * (p / kLineSpan) + 8;
  // Hiding puts back what lay there: orange for the rule row, black for the two rows below it.
  gfx::SetDrawColour(show ? colour::kSkyBlue : colour::kOrange);
  gfx::DrawLine(left, row, left + 7, row);
  if (insert) {
    gfx::SetDrawColour(show ? colour::kSkyBlue : colour::kBlack);
    gfx::DrawLine(left, row + 1, left + 7, row + 1);
    gfx::DrawLine(left, row + 2, left + 7, row + 2);
  }
  gfx::SetDrawColour(colour::kWhite);
}

// Takes out the character at p and adds a blank at the end, so the buffer keeps its length.
// Everything behind p moves one place left, across the separators too, so the result has to be
// wrapped again before it is shown.
std::string ErasedAt(const std::string& buffer, int p) {
  std::string edited = buffer;
  edited.erase(static_cast<std::size_t>(p), 1);
  edited.push_back(' ');
  return edited;
}

// Code 13, 27 or 9 leaves whether it came as an extended key or not.
bool EndsField(platform::DosKey key, int line) {
  if (key.code == platform::key::kEnter || key.code == platform::key::kEsc ||
      key.code == platform::key::kTab) {
    return true;
  }
  if (!key.extended) return false;
  switch (key.code) {
    case platform::scan::kCtrlEnd:
    case platform::scan::kCtrlHome:
    case platform::scan::kShiftTab:
    case platform::scan::kAltS:
    case platform::scan::kF2:
    case platform::scan::kF3:
    case platform::scan::kCloseRequest: return true;
    // Up and Down leave only from the outer lines; elsewhere they move the cursor within the box.
    case platform::scan::kUp: return line == 1;
    case platform::scan::kDown: return line == kBoxLines;
    default: return false;
  }
}

}  // namespace

// The separators are skipped, not drawn. The buffer must reach at least to the start of the last
// line, or substr throws. Each bar is eight rows high and so spares the rule row below the text,
// where the cursor is drawn.
void DrawQuestionLines(int x, int y, const std::string& buffer) {
  gfx::SetFillColour(colour::kBlack);
  gfx::SetDrawColour(colour::kWhite);
  for (int i = 0; i < kBoxLines; ++i) {
    const int top = y + kFieldLineStep * i;
    gfx::FillBar(x, top, x + kLineWidth, top + 7);
    gfx::DrawText(
        x, top,
        std::string_view(buffer).substr(static_cast<std::size_t>(kLineSpan * i), kLineColumns));
  }
}

int EditQuestionText(int x, int y, std::string& question) {
  gfx::SetFillColour(colour::kBlack);
  bool insert = false;
  std::string buffer = MakeEditBuffer(question);
  int p = 0;
  // Stays so unless a leaving key sets it. An extended key with the code of Enter, Esc or Tab ends
  // the field without setting it, and the caller then starts the same field again.
  int result = kFieldNone;
  DrawQuestionLines(x, y, buffer);

  // An edit that shifts words takes effect with the reflow, or not at all: a key whose
  // character (or one it would push on) finds no room beeps and changes nothing.
  auto reflow = [&](std::string edited, int cursor) {
    if (!Reflow(edited, cursor)) {
      toolkit::Beep();
      return;
    }
    buffer = std::move(edited);
    p = cursor;
    DrawQuestionLines(x, y, buffer);
  };

  for (;;) {
    const int line = p / kLineSpan + 1;
    // Kept for both drawing and hiding, as p can stand on a separator, where nothing was drawn.
    const bool cursor = !OnSeparator(p);
    if (cursor) DrawCursor(x, y, p, insert, true);
    const platform::DosKey key = platform::ReadKey();
    // Hidden before the key is handled, while p and the insert mode are still those it was drawn
    // with; otherwise a moved or changed cursor would leave its old marks behind.
    if (cursor) DrawCursor(x, y, p, insert, false);

    if (!key.extended) {
      const char c = static_cast<char>(key.code);
      if (key.code == platform::key::kBackspace) {
        if (p == 0) {
          toolkit::Beep();
        } else {
          // At the start of a line this takes out the separator before it, so a word that fills
          // the line above to its end joins the first word of this one.
          reflow(ErasedAt(buffer, p - 1), p - 1);
        }
      } else if (key.code == platform::key::kEnter) {
        result = kFieldEnter;
      } else if (key.code == platform::key::kEsc) {
        result = kFieldEsc;
      } else if (key.code == platform::key::kTab) {
        result = kFieldTab;
      } else if (toolkit::TypedCharacter(key.code)) {
        // Position and old character are saved first, because typing may change both the buffer
        // and p.
        const int at = p;
        const char old = buffer[static_cast<std::size_t>(at)];
        switch (content::TypeCharacter(buffer, p, c, insert)) {
          case content::Typed::kRefused: toolkit::Beep(); break;
          case content::Typed::kRewrapped: DrawQuestionLines(x, y, buffer); break;
          case content::Typed::kOverwritten: {
            // Overwriting changes one character on the screen, not the lines.
            const int cx = x + 8 * (at % kLineSpan);
            const int cy = y + kFieldLineStep * (line - 1);
            // Drawing the old character in black removes its pixels before the new one goes in the
            // same place.
            gfx::SetDrawColour(colour::kBlack);
            gfx::DrawText(cx, cy, std::string(1, old));
            gfx::SetDrawColour(colour::kWhite);
            gfx::DrawText(cx, cy, std::string(1, c));
            break;
          }
        }
      } else if (toolkit::RefusedCharacter(key)) {
        toolkit::Beep();
      }
    } else {
      switch (key.code) {
        case platform::scan::kF1: TextModeHelp(); break;
        case platform::scan::kF2: result = kFieldReview; break;
        case platform::scan::kF3: result = kFieldDiskMenu; break;
        case platform::scan::kShiftTab: result = kFieldShiftTab; break;
        case platform::scan::kCtrlHome: result = kFieldCtrlHome; break;
        case platform::scan::kCtrlEnd: result = kFieldCtrlEnd; break;
        case platform::scan::kAltS: result = kFieldAltS; break;
        case platform::scan::kCloseRequest:
          result = kFieldEsc;  // the window's close asks as Esc does
          break;
        // Home and End go to the ends of the whole box, not of the line or the typed text.
        case platform::scan::kHome: p = 0; break;
        case platform::scan::kUp:
          if (line == 1) {
            result = kFieldUp;
          } else {
            // One line span less keeps the column.
            p -= kLineSpan;
          }
          break;
        case platform::scan::kLeft:
          if (p > 0) --p;
          break;
        case platform::scan::kRight:
          if (p < kLastCursor) ++p;
          break;
        case platform::scan::kEnd: p = kLastCursor; break;
        case platform::scan::kDown:
          if (line == kBoxLines) {
            result = kFieldDown;
          } else {
            // The cap matters on the second separator: with a span of 31, position 61 would go to
            // 92, behind the last column, and is held at 91.
            p = std::min(p + kLineSpan, kLastCursor);
          }
          break;
        case platform::scan::kIns: insert = !insert; break;
        case platform::scan::kDel: reflow(ErasedAt(buffer, p), p); break;
        case platform::scan::kNoPcCharacter: toolkit::Beep(); break;
        default: break;
      }
    }
    // Judged by the line the cursor was on before the key. Up from the second line has already
    // moved p to the first, but must not leave the field as well.
    if (EndsField(key, line)) break;
  }

  // Every way out passes here, so when Esc is followed by "No" in the exit confirmation, the typed
  // text is still there.
  question = QuestionFromEditBuffer(buffer);
  return result;
}

}  // namespace editor
