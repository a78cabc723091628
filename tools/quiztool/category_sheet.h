// A category as a spreadsheet: one question a row, the columns question, correct answer and
// wrong answers 1 to 3, with an optional header row. Texts in the sheet are UTF-8; in the
// category they are PC codes, laid out as the editor stores them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/records.h"
#include "tools/quiztool/csv_table.h"

namespace quiztool {

inline constexpr int kColumns = content::kLinesPerQuestion;
// The header row the export writes and the import recognises (in any letter case).
inline constexpr std::string_view kHeaderCells[kColumns] = {"question", "correct", "wrong1",
                                                            "wrong2", "wrong3"};

// "question", "correct answer", "wrong answer 1" ... for column 1..5.
std::string ColumnName(int column);

// The question text as the editor stores it when the text is typed into its question box: the
// words wrapped as the box wraps them (content/reflow.h) into three display lines of 30,
// blank-filled (90 characters). nullopt when the words do not fit, with why saying so.
std::optional<std::string> LayQuestion(std::string_view pc_text, std::string& why);

// Builds the category from the rows (their cells UTF-8). The first row is skipped as a header
// when `header` is set or when it is the header row. Rows whose cells are all empty are skipped.
// A question cell with line breaks gives the display lines themselves (at most 3 of at most 30
// characters); one without is wrapped by LayQuestion. Then the editor's content check runs.
// Every problem found goes to problems as "row R, column C (name): what"; the category is
// meaningful only when there is none.
content::CategoryRecord CategoryFromRows(const std::vector<CsvRow>& rows, bool header,
                                         std::vector<std::string>& problems);

// The CSV of questions 1..N (N from the count text), after the header row, such that
// CategoryFromRows gives the same category back. A question the wrap would lay out the same way
// is written as one line of words, any other as its three display lines. nullopt when a text
// holds a code no CSV of the import can carry, with error naming question and field.
std::optional<std::string> CsvFromCategory(const content::CategoryRecord& category,
                                           std::string& error);

}  // namespace quiztool
