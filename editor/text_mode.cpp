/*
 * Draws the question editor's screens. ShowEditingScreen paints the fixed parts and selects the
 * 8x8 font; ShowCurrentQuestion then repaints only the number and the five fields from State(), so
 * moving to another question needs no full redraw. It selects no font itself, so the screen has to
 * be drawn first. Both take the field positions from the header, which keeps each text just above
 * its rule. OpenHelpBox gives the help texts their box and heading.
 */
#include "editor/text_mode.h"

#include <cstddef>
#include <string>

#include "content/records.h"
#include "editor/editor_state.h"
#include "editor/screen_text.h"
#include "editor/work_area.h"
#include "toolkit/colours.h"
#include "toolkit/graphics.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

constexpr int kTitleSize = 7;  // the small stroked font at size 7
// Rule lengths in characters of 8 pixels: 30 make 240, from x 73 to 312, and the 28 for an answer
// end at 296, which is kAnswerRight.
constexpr std::uint8_t kQuestionRule = 30;
constexpr std::uint8_t kAnswerRule = 28;
// The 8x8 underscore sits on the glyph's last row, so a rule drawn one pixel below a text row
// lies on row y + 8 of the field.
constexpr int kRuleDrop = 1;

// The question number: three blanks, then the number right-aligned in two characters.
std::string NumberText(int n) {
  std::string digits = std::to_string(n);
  // 7 becomes "    7" and 12 becomes "   12"; a number of three digits would keep them all.
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), ' ');
  return "   " + digits;
}

void FillBar(int colour, int x1, int y1, int x2, int y2) {
  gfx::SetFillColour(colour);
  gfx::FillBar(x1, y1, x2, y2);
}

}  // namespace

void ShowEditingScreen(std::string_view title, int title_x, std::string_view hint, int hint_x) {
  ClearWorkArea();
  FillLeftPanel();
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, kTitleSize);
  DrawAt(colour::kSkyBlue, title_x, 6, title);
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::SetDrawColour(colour::kSkyBlue);
  gfx::DrawFrame(97, 53, 278, 64);
  FillBar(colour::kBlack, 2, 77, 66, 87);  // the dark strip behind "Question"

  gfx::SetFillColour(colour::kWhite);
  DrawAt(colour::kWhite, hint_x, 30, hint);
  DrawAt(colour::kWhite, 90, 40, "Press F1 for instructions.");
  DrawAt(colour::kWhite, 100, 55, "Category: " + State().category_name);
  DrawAt(colour::kWhite, 3, 78, "Question");

  // Laid out as NumberText(1) gives it; ShowCurrentQuestion wipes this spot and writes the real
  // number.
  DrawAt(colour::kBlack, 3, 93, "    1");
  DrawAt(colour::kBlack, 3, 120, "Answers:");
  DrawAt(colour::kBlack, 3, 132, " Correct");
  DrawAt(colour::kBlack, 3, 144, " Wrong 1");
  DrawAt(colour::kBlack, 3, 156, " Wrong 2");
  DrawAt(colour::kBlack, 3, 168, " Wrong 3");

  gfx::SetDrawColour(colour::kOrange);
  for (int line = 0; line < 3; ++line) {
    gfx::DrawText(kFieldX, kQuestionY + kFieldLineStep * line + kRuleDrop,
                  toolkit::RepeatChar('_', kQuestionRule));
  }
  for (int y : kAnswerY)
    gfx::DrawText(kFieldX, y + kRuleDrop, toolkit::RepeatChar('_', kAnswerRule));
  gfx::SetDrawColour(colour::kWhite);
}

void ShowTextModeScreen() {
  ShowEditingScreen("ENTER/EDIT TEXT", 105, "Type question and answers.", 90);
}

void ShowCurrentQuestion() {
  const EditorState& state = State();
  gfx::SetDrawColour(colour::kBlack);
  FillBar(colour::kWhite, 3, 93, 68, 100);
  gfx::DrawText(3, 93, NumberText(state.current_question));

  gfx::SetDrawColour(colour::kWhite);
  gfx::SetFillColour(colour::kBlack);
  for (int line = 0; line < 3; ++line) {
    const int y = kQuestionY + kFieldLineStep * line;
    // Eight rows are cleared, 79 to 86 for the first line, so its rule on row 87 survives and need
    // not be redrawn.
    gfx::FillBar(kFieldX, y, kQuestionRight, y + 7);
  }
  for (int y : kAnswerY) gfx::FillBar(kFieldX, y, kAnswerRight, y + 7);

  // current_question counts from 1, so question 1 is element 0; a value of 0 would wrap to a huge
  // index in the cast.
  const content::QuestionRecord& q =
      state.category.questions[static_cast<std::size_t>(state.current_question - 1)];
  for (int line = 0; line < 3; ++line) {
    const std::size_t from = static_cast<std::size_t>(line) * content::kQuestionLineLength;
    if (from >= q.question.size()) break;
    gfx::DrawText(kFieldX, kQuestionY + kFieldLineStep * line,
                  std::string_view(q.question).substr(from, content::kQuestionLineLength));
  }
  for (int a = 0; a < content::kAnswersPerQuestion; ++a) {
    gfx::DrawText(kFieldX, kAnswerY[a], q.answers[static_cast<std::size_t>(a)]);
  }
}

void OpenHelpBox(std::string_view heading) {
  gfx::SetFillColour(colour::kBlack);
  gfx::SetDrawColour(colour::kSkyBlue);
  gfx::FramedBar(71, 7, 314, 70);
  gfx::FillBar(108, 4, 288, 10);  // opens the top edge for the heading
  DrawAt(colour::kWhite, 110, 4, heading);
}

void TextModeHelp() {
  OpenHelpBox("Text Mode Instructions");
  // OpenHelpBox left the drawing colour white, so the frame's blue is set again.
  gfx::SetDrawColour(colour::kSkyBlue);
  gfx::DrawFrame(240, 18, 298, 50);
  DrawAt(colour::kWhite, 246, 20, " Move");
  DrawAt(colour::kWhite, 246, 30, "Cursor");
  DrawAt(colour::kWhite, 246, 40, " \x1B\x1A\x18\x19");  // code page 437 arrows: left right up down
  DrawAt(colour::kWhite, 75, 20, " F2 - Review mode");
  DrawAt(colour::kWhite, 75, 30, " F3 - Disk Menu");
  DrawAt(colour::kWhite, 75, 40, "Del - Delete text");
  DrawAt(colour::kWhite, 75, 50, "Ins - Insert text");
}

}  // namespace editor
