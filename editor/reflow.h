// The question text box's edit buffer and its word wrapping, apart from any drawing.
#pragma once

#include <string>

namespace editor {

// The edit buffer holds the three 30-character display lines of a question, each followed by
// one separator position that is never shown or stored: line L (1..3) is positions
// 31 (L - 1) .. 31 (L - 1) + 29, the separators are 30, 61 and 92.
inline constexpr int kLineColumns = 30;
inline constexpr int kLineSpan = kLineColumns + 1;
inline constexpr int kBoxLines = 3;
inline constexpr int kEditBufferLength = kLineSpan * kBoxLines;         // 93
inline constexpr int kLastCursor = kEditBufferLength - 2;                // 91: line 3, column 29
inline constexpr int kFirstSeparator = kLineColumns;                     // 30
inline constexpr int kSecondSeparator = kLineSpan + kLineColumns;        // 61

// The edit buffer of a question text: each 30-character piece filled with blanks to 31.
std::string MakeEditBuffer(const std::string& question);
// The question text of an edit buffer: the three lines without their separators (90
// characters), or the empty text when the buffer is all blanks.
std::string QuestionFromEditBuffer(const std::string& buffer);

// Wraps the words of the 93-character buffer onto the three lines again and moves the cursor p
// along with the word it stands in or behind. Leading blanks go, runs of blanks between words
// become one, a word that no longer fits on its line moves to the next, and what does not fit in
// the buffer is cut. Line L takes whole words only up to 30 L characters counted from the start
// of the buffer, so a re-wrapped line 2 ends by column 28 and line 3 by column 27. A single word
// is never wrapped. The cursor ends at most at 91.
void Reflow(std::string& buffer, int& p);

}  // namespace editor
