// A category as a spreadsheet: one question a row, the columns question, correct answer and
// wrong answers 1 to 3, with an optional header row. Texts in the sheet are UTF-8 (or UTF-16 in
// the file); in the category they are PC codes, laid out as the editor stores them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/records.h"
#include "tools/quiztool/csv_table.h"

namespace quiztool {

inline constexpr int kColumns = content::kLinesPerQuestion;
// The header row the export writes.
inline constexpr std::string_view kHeaderCells[kColumns] = {"question", "correct", "wrong1",
                                                            "wrong2", "wrong3"};

// "question", "correct answer", "wrong answer 1" ... for column 1..5.
std::string ColumnName(int column);

// The question text as the editor stores it when the text is typed into its question box
// (content/reflow.h): three display lines of 30, blank-filled (90 characters). nullopt when the
// box would refuse a key of it, with why saying so.
std::optional<std::string> LayQuestion(std::string_view pc_text, std::string& why);

// Whether the first row of a sheet is its header: found from its first cell, which starts with
// "question" in a header ("Question", "QUESTION TEXT", ...), or as told.
enum class HeaderRow { kFind, kSkip, kKeep };

struct SheetOptions {
  HeaderRow header = HeaderRow::kFind;
  char separator = 0;  // 0: found from the text
};

struct SheetImport {
  content::CategoryRecord category;  // meaningful only when there is no problem
  std::vector<std::string> problems;
  char separator = ',';
  int header_row = 0;  // the row skipped as the header, 0 when none
};

// Builds the category from the rows (their cells UTF-8), without the header row. Rows whose
// cells are all empty are skipped, and empty cells after the fifth. A question cell with line
// breaks gives the display lines themselves (at most 3 of at most 30 characters); one without is
// laid out by LayQuestion. Then the editor's content check runs. Every problem found goes to
// problems as "row R, column C (name): what", in the order of rows and columns; `separator` is
// named when a row has too few or too many cells.
SheetImport CategoryFromRows(const std::vector<CsvRow>& rows, HeaderRow header, char separator);

// A sheet file's bytes as saved (UTF-8 or UTF-16, any of the separators) to a category.
SheetImport ImportSheet(std::string_view bytes, const SheetOptions& options);

// The CSV of questions 1..N (N from the count text), after the header row, such that
// ImportSheet gives the same category back. A question is written as one line of text when
// LayQuestion gives its lines back from that, else as its display lines (up to the last that is
// not empty). nullopt when a text holds a code no CSV of the import can carry, with error naming
// question and field.
std::optional<std::string> CsvFromCategory(const content::CategoryRecord& category,
                                           std::string& error);

}  // namespace quiztool
