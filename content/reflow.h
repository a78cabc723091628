// The word wrap of a question text: the edit buffer of the editor's question text box and how
// its words fill the three display lines, apart from any drawing. quiztool lays out the questions
// of a spreadsheet with it, so a question reads the same whichever of them wrote it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/records.h"  // kQuestionLineLength

namespace content {

// The edit buffer holds the three 30-character display lines of a question, each followed by
// one separator position that is never shown or stored: line L (1..3) is positions
// 31 (L - 1) .. 31 (L - 1) + 29, the separators are 30, 61 and 92.
inline constexpr int kLineColumns = static_cast<int>(kQuestionLineLength);  // 30
inline constexpr int kLineSpan = kLineColumns + 1;
inline constexpr int kBoxLines = 3;
inline constexpr int kEditBufferLength = kLineSpan * kBoxLines;  // 93
inline constexpr int kLastCursor = kEditBufferLength - 2;        // 91: line 3, column 29
// Behind line 3's last column, where only typing takes the cursor; like the separator positions
// after lines 1 and 2, it is never drawn.
inline constexpr int kEndCursor = kEditBufferLength - 1;           // 92
inline constexpr int kFirstSeparator = kLineColumns;               // 30
inline constexpr int kSecondSeparator = kLineSpan + kLineColumns;  // 61

// The edit buffer of a question text: each 30-character piece filled with blanks to 31.
std::string MakeEditBuffer(const std::string& question);
// The question text of an edit buffer: the three lines without their separators (90
// characters), or the empty text when the buffer is all blanks.
std::string QuestionFromEditBuffer(const std::string& buffer);

// Wraps the words of an edit buffer (93 characters, or one more after an insertion) onto the
// three lines again and moves the cursor p along with the word it stands in or behind. Leading
// blanks go, runs of blanks between words become one, and a word that no longer fits on its line
// moves to the next. Line L takes whole words only up to 30 L characters counted from the start
// of the buffer, so a re-wrapped line 2 ends by column 28 and line 3 by column 27; a single word,
// and words that do not wrap in three lines, follow as they stand.
// When that would cut a character (put it on a separator position or past the buffer), the lines
// are filled to their last column instead, and a word longer than a line is split at the end of
// a line and goes on at the start of the next. True when every character is kept so; false when
// the text does not fit even then (the wrap above is returned, cut: the caller refuses the
// edit). The buffer comes back 93 characters long; the cursor ends at most at kEndCursor, and
// there only behind a character in line 3's last column.
bool Reflow(std::string& buffer, int& p);

// What a character key did to the edit buffer.
enum class Typed {
  kRefused,      // no room: nothing changed (the box beeps)
  kOverwritten,  // the one character at the old cursor changed, the lines stand as they were
  kRewrapped,    // the words were wrapped again
};

// A character typed at cursor p, in insert or overwrite mode, as the question box takes it.
// Overwriting changes one character and moves on, up to behind line 3's last column, where a
// blank has nowhere to go. A letter typed behind a line's last column joins the word there,
// which then wraps; inserting wraps the words after the cursor. Typing and a spreadsheet's
// import both lay a question out with this, so the two give the same lines.
Typed TypeCharacter(std::string& buffer, int& p, char c, bool insert);

// The question text (90 characters, or empty) that typing `text` key by key into an empty box,
// in the overwrite mode the box starts in, leaves. nullopt when a key other than a trailing blank
// is refused: the text does not fit.
std::optional<std::string> TypedQuestion(std::string_view text);

}  // namespace content
