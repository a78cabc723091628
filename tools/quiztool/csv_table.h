// Spreadsheet text (CSV) in and out: rows of cells, read by libcsv.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quiztool {

struct CsvRow {
  int row = 0;  // as a spreadsheet numbers it: counted from 1, blank lines included
  std::vector<std::string> cells;
};

// Spreadsheets take a cell that starts with =, +, -, @, a tab or a CR for a formula, and a sheet
// opened from a file would run it (=HYPERLINK(...), =cmd|...). Such a cell is written with a '
// in front, which spreadsheets show as text, and read back without it. A cell of ' followed by
// such a cell is guarded in the same way (one ' more), so every cell reads back as written.
std::string GuardedCell(std::string_view cell);
// The cell a guarded one stands for; any other cell as it is.
std::string UnguardedCell(std::string_view cell);

// The separators spreadsheets save CSV with: the comma, the semicolon (where the comma is the
// decimal sign) and the tab ("text" or "Unicode text" files).
inline constexpr char kSeparators[] = {',', ';', '\t'};

// "commas", "semicolons", "tabs".
std::string SeparatorName(char separator);

// The separator a sheet was saved with: the one with which the text reads as CSV and the most
// rows have `cells` cells (empty ones after them aside), then the one that splits the most rows;
// the comma when none does better.
char FindSeparator(std::string_view text, std::size_t cells);

// Reads CSV text: cells separated by `separator`, rows by LF, CR LF or CR; a cell in double
// quotes may hold separators, line breaks and doubled quotes (""). Blanks (and tabs, unless they
// separate) around a cell that is not quoted are dropped; inside quotes they are kept. A guarded
// cell loses its guard. UTF-8 byte order marks at the start are skipped, however many. Blank
// lines give no row. On malformed text (a stray quote, a quote never closed) returns false and
// error names the row and column.
bool ReadCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& error,
             char separator = ',');

// One row as written: the cells joined by commas, then CR LF. A cell that could be taken for a
// formula is guarded and quoted; any other is quoted when it has to be (a comma, a quote, a line
// break, or a blank or tab at either end).
std::string CsvLine(const std::vector<std::string>& cells);

}  // namespace quiztool
