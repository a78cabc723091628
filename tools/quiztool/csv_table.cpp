#include "tools/quiztool/csv_table.h"

#include <csv.h>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace quiztool {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kEndOfText = -1;  // what libcsv hands the row callback at the end of the text
constexpr char kGuard = '\'';

bool StartsFormula(char c) {
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// A formula start, after any number of guards.
bool NeedsGuard(std::string_view cell) {
  const std::size_t first = cell.find_first_not_of(kGuard);
  return first != std::string_view::npos && StartsFormula(cell[first]);
}

// Collects the rows libcsv reports. It is told to report every line end outside quotes, so that
// blank lines can be counted as a spreadsheet counts rows; the LF of a CR LF pair is the same
// line end as its CR.
struct Collector {
  std::vector<CsvRow>* rows;
  std::vector<std::string> cells;
  int row = 1;              // the row being read
  int last_end = 0;         // the character that ended the previous row
  bool cell_since = false;  // a cell came after that line end

  static void Cell(void* data, std::size_t size, void* self) {
    auto& c = *static_cast<Collector*>(self);
    if (data) {
      c.cells.push_back(UnguardedCell({static_cast<const char*>(data), size}));
    } else {
      c.cells.emplace_back();
    }
    c.cell_since = true;
  }
  static void RowEnd(int end, void* self) {
    auto& c = *static_cast<Collector*>(self);
    if (end == '\n' && c.last_end == '\r' && !c.cell_since) {
      c.last_end = 0;
      return;
    }
    c.last_end = end;
    c.cell_since = false;
    if (!c.cells.empty()) c.rows->push_back({c.row, std::move(c.cells)});
    c.cells.clear();
    if (end != kEndOfText) ++c.row;
  }
};

// The blanks libcsv drops around a cell that is not quoted: blanks and tabs, but not the
// separator. libcsv calls this without a way to know the parser, hence one per separator.
int IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
int IsBlankNotTab(unsigned char c) { return c == ' '; }

struct ParserDeleter {
  void operator()(csv_parser* p) const {
    csv_free(p);
    delete p;
  }
};

}  // namespace

std::string GuardedCell(std::string_view cell) {
  return NeedsGuard(cell) ? kGuard + std::string(cell) : std::string(cell);
}

std::string UnguardedCell(std::string_view cell) {
  if (!cell.empty() && cell.front() == kGuard && NeedsGuard(cell.substr(1))) cell.remove_prefix(1);
  return std::string(cell);
}

std::string SeparatorName(char separator) {
  switch (separator) {
    case ',': return "commas";
    case ';': return "semicolons";
    case '\t': return "tabs";
    default: return std::string("\"") + separator + "\"";
  }
}

char FindSeparator(std::string_view text, std::size_t cells) {
  char best = kSeparators[0];
  std::size_t best_fitting = 0, best_split = 0;
  bool best_read = false;
  for (const char separator : kSeparators) {
    std::vector<CsvRow> rows;
    std::string error;
    const bool read = ReadCsv(text, rows, error, separator);
    std::size_t fitting = 0, split = 0;
    for (const CsvRow& row : rows) {
      const bool only_empty_after =
          row.cells.size() >= cells &&
          std::all_of(row.cells.begin() + static_cast<std::ptrdiff_t>(cells), row.cells.end(),
                      [](const std::string& c) { return c.empty(); });
      fitting += only_empty_after;
      split += row.cells.size() > 1;
    }
    // The first separator keeps a tie.
    if ((read && !best_read) ||
        (read == best_read &&
         (fitting > best_fitting || (fitting == best_fitting && split > best_split)))) {
      best = separator;
      best_read = read;
      best_fitting = fitting;
      best_split = split;
    }
  }
  return best;
}

bool ReadCsv(std::string_view text, std::vector<CsvRow>& rows, std::string& error, char separator) {
  rows.clear();
  while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser{});
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
    error = "the CSV reader could not start";
    return false;
  }
  csv_set_delim(parser.get(), static_cast<unsigned char>(separator));
  csv_set_space_func(parser.get(), separator == '\t' ? IsBlankNotTab : IsBlank);
  Collector collector{&rows, {}};
  auto place = [&] {
    return "row " + std::to_string(collector.row) + ", column " +
           std::to_string(collector.cells.size() + 1);
  };
  const std::size_t parsed = csv_parse(parser.get(), text.data(), text.size(), Collector::Cell,
                                       Collector::RowEnd, &collector);
  if (parsed != text.size()) {
    error = place() +
            ": a quote mark stands where it cannot; put a cell that holds quote marks in quotes "
            "and double each quote mark in it";
    return false;
  }
  const std::string open_place = place();
  if (csv_fini(parser.get(), Collector::Cell, Collector::RowEnd, &collector) != 0) {
    error = open_place + ": a quoted cell is never closed";
    return false;
  }
  return true;
}

std::string CsvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    const bool guarded = NeedsGuard(cells[i]);
    const std::string cell = GuardedCell(cells[i]);
    const bool edge_blank = !cell.empty() && (cell.front() == ' ' || cell.front() == '\t' ||
                                              cell.back() == ' ' || cell.back() == '\t');
    if (!guarded && !edge_blank && cell.find_first_of(",\"\r\n") == std::string::npos) {
      line += cell;
      continue;
    }
    line += '"';
    for (char c : cell) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\r\n";
}

}  // namespace quiztool
