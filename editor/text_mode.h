// The text-mode screen of the question editor: its fixed parts, the current question in its five
// fields, and the key instructions that F1 lays over it.
#pragma once

#include <string_view>

namespace editor {

// Where the five fields of a question record are drawn (top-left of the text).
inline constexpr int kFieldX = 73;
inline constexpr int kQuestionY = 79;                     // line 1; lines 2 and 3 follow
inline constexpr int kFieldLineStep = 12;                 // from one question line to the next
inline constexpr int kAnswerY[4] = {133, 145, 157, 169};  // correct, wrong 1..3
inline constexpr int kQuestionRight = 313;                // right edge of the question lines
inline constexpr int kAnswerRight = 296;                  // right edge of the answer lines

// Draws the fixed parts of the text-mode screen.
void ShowTextModeScreen();
// The same screen under another title and first hint line (review mode draws it so).
void ShowEditingScreen(std::string_view title, int title_x, std::string_view hint, int hint_x);
// Draws the number and the five texts of the current question. Leaves the fill colour black and
// the drawing colour white.
void ShowCurrentQuestion();
// The text-mode key instructions over the top of the work area; they stay until the screen is
// drawn again.
void TextModeHelp();
// The box the key instructions of text mode and review mode are written into: black over the
// top of the work area, its heading in a gap of its top edge. Leaves the fill colour black and
// the drawing colour white.
void OpenHelpBox(std::string_view heading);

}  // namespace editor
