/*
 * Turns the bytes of a sheet into a category record, and a category record back into CSV text.
 * ImportSheet decodes the bytes, settles the separator, parses the rows and hands them to
 * CategoryFromRows, which converts the cells to PC codes and then runs the content check on the
 * result. Bad cells do not stop that work: their problems are gathered, sorted and returned
 * together. The export uses LayQuestion, the import's own layout step, to decide how to write a
 * question, so a change to the layout affects both directions.
 */
#include "tools/quiztool/category_sheet.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "content/category_check.h"
#include "content/reflow.h"
#include "content/words.h"
#include "tools/quiztool/charset.h"

namespace quiztool {
namespace {

// The messages below spell out 3 lines, 30 and 90 characters as plain text, so they have to change
// together with these constants.
constexpr std::size_t kLine = content::kQuestionLineLength;
constexpr int kDisplayLines = content::kBoxLines;

// Gives at least one line, even for empty text, so a size of 1 means that there was no line break.
// A break at the very end adds an empty line: "A\r\nB\n" gives "A", "B" and "".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // CR LF is one break; without this step it would put an empty line between every two lines.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

std::string Place(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column) + " (" +
         ColumnName(column) + ")";
}

// Holds only while the values of QuestionField run from 0 in the order of the sheet's columns.
int ColumnOf(content::QuestionField field) { return static_cast<int>(field) + 1; }

// A question cell: its display lines when it has line breaks, else its words wrapped.
std::optional<std::string> QuestionFromCell(const std::string& cell, std::string& why) {
  const std::vector<std::string> lines = SplitLines(cell);
  CharsetFault fault;
  if (lines.size() == 1) {
    const std::optional<std::string> text = PcFromUtf8(cell, fault);
    if (!text) {
      why = "character " + std::to_string(fault.character) + " " + fault.message;
      return std::nullopt;
    }
    // Blanks alone stay as they are, for the content check to name.
    if (content::AllBlanks(*text)) return text;
    return LayQuestion(*text, why);
  }
  // A trailing break counts here too: three lines with a break after the third are four lines and
  // are refused.
  if (lines.size() > static_cast<std::size_t>(kDisplayLines)) {
    why =
        "has " + std::to_string(lines.size()) + " lines; a question shows 3 lines of 30 characters";
    return std::nullopt;
  }
  std::string question;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string line_name = "line " + std::to_string(k + 1);
    // Converted line by line because PcFromUtf8 refuses line breaks. The fault's character number
    // therefore counts within this line, and the message names the line as well.
    const std::optional<std::string> text = PcFromUtf8(lines[k], fault);
    if (!text) {
      why = line_name + ", character " + std::to_string(fault.character) + " " + fault.message;
      return std::nullopt;
    }
    // Measured after the conversion, since one character can become several PC codes or none: "…"
    // takes three places.
    if (text->size() > kLine) {
      why = line_name + " has " + std::to_string(text->size()) + " characters; a line holds 30";
      return std::nullopt;
    }
    question += *text;
    // Fills this line to its end so that the next one starts at a multiple of 30: the size is 30
    // after the first line and 60 after the second. It cannot cut text, as longer lines were
    // refused above.
    question.resize((k + 1) * kLine, ' ');
  }
  // Adds the display lines that the cell did not have.
  question.resize(content::kQuestionMax, ' ');
  return question;
}

// A header's first cell starts with "question", in any letter case.
bool IsHeader(const CsvRow& row) {
  constexpr std::string_view kWord = "question";
  // Needs a row with at least one cell. The caller passes a row that IsBlankRow turned down, and a
  // row without cells counts as blank there.
  const std::string& cell = row.cells.front();
  // A cell of blanks gives npos here; the minimum turns that into the cell's size, so the length
  // test below fails instead of reading past the end.
  const std::size_t from = std::min(cell.find_first_not_of(' '), cell.size());
  if (cell.size() - from < kWord.size()) return false;
  return std::equal(kWord.begin(), kWord.end(), cell.begin() + static_cast<std::ptrdiff_t>(from),
                    [](char want, char c) {
                      return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == want;
                    });
}

// Cells must be empty, not just blank: a row with a single space in it is still taken as a
// question and gets its problems reported.
bool IsBlankRow(const CsvRow& row) {
  return std::all_of(row.cells.begin(), row.cells.end(),
                     [](const std::string& c) { return c.empty(); });
}

// How a row's cells were read, for a row that has too few or too many.
std::string CellsRead(std::size_t cells, char separator) {
  const std::string cells_text =
      cells == 1 ? "the row is one cell, with no " + SeparatorName(separator) + " in it"
                 : "the row has " + std::to_string(cells) + " cells separated by " +
                       SeparatorName(separator);
  return cells_text + "; a row has 5: question, correct answer, wrong answers 1 to 3";
}

// A problem and where it is, to list them in the sheet's order; row 0 is the sheet's as a whole.
struct Problem {
  int row;
  int column;
  std::string text;
};

// Words a fault of the content check in the same form as the problems found while reading cells. A
// row of 0 stands for the whole sheet, which suits kTooFew, the kind that leaves the place out.
std::string FaultMessage(const content::CategoryFault& f, int row) {
  using content::FaultKind;
  const std::string place = Place(row, ColumnOf(f.field));
  switch (f.kind) {
    case FaultKind::kTooFew:
      return "only " + std::to_string(f.count) + " question(s); a category needs at least " +
             std::to_string(content::kMinimumQuestions);
    case FaultKind::kEmpty: return place + ": is empty";
    case FaultKind::kBlank: return place + ": holds only blanks";
    case FaultKind::kEqualAnswers:
      return place + ": the same as column " + std::to_string(ColumnOf(f.other)) + " (" +
             ColumnName(ColumnOf(f.other)) + "); the four answers must differ";
    case FaultKind::kTooLong:
      return place + ": " + std::to_string(f.length) + " characters; " +
             (f.field == content::QuestionField::kQuestion ? "a question holds 90"
                                                           : "an answer holds 28");
    default: return "row " + std::to_string(row) + ": is empty";
  }
}

// Whether the display lines show the words of the text: each on a line as a whole, or, a word
// longer than the room left, carried on from the last column of a line to the start of the next.
bool ShowsWords(const std::string& question, std::string_view text) {
  // A run of non-blanks on one display line. The view points into the question, so a token must
  // not outlive it.
  struct Token {
    std::string_view text;
    bool at_start, at_end;  // of its line
  };
  std::vector<Token> tokens;
  for (int k = 0; k < kDisplayLines; ++k) {
    // Cuts by position, so the question must already be filled up to all its display lines; a
    // shorter one could make substr throw.
    const std::string_view line =
        std::string_view(question).substr(static_cast<std::size_t>(k) * kLine, kLine);
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == ' ') {
        ++i;
        continue;
      }
      const std::size_t end = std::min(line.find(' ', i), line.size());
      tokens.push_back({line.substr(i, end - i), i == 0, end == line.size()});
      i = end;
    }
  }
  std::size_t t = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', i), text.size());
    const std::string_view word = text.substr(i, end - i);
    i = end;
    if (t == tokens.size()) return false;
    std::string shown(tokens[t].text);
    // Joins pieces only across a line end with no blank on either side, and only while the word
    // still lacks letters. A word of 35 letters shown as 30 and 5 is joined; a word of exactly 30
    // followed by another at the start of the next line is not.
    while (shown.size() < word.size() && tokens[t].at_end && t + 1 < tokens.size() &&
           tokens[t + 1].at_start) {
      shown += tokens[++t].text;
    }
    // Also catches a piece longer than the word, which is what two words run together look like.
    if (shown != word) return false;
    ++t;
  }
  // Pieces left over would be words on display that the text does not have.
  return t == tokens.size();
}

}  // namespace

std::string ColumnName(int column) {
  static const char* const kNames[kColumns] = {"question", "correct answer", "wrong answer 1",
                                               "wrong answer 2", "wrong answer 3"};
  // Columns outside the table still get a usable name, such as "column 6".
  return column >= 1 && column <= kColumns ? kNames[column - 1]
                                           : "column " + std::to_string(column);
}

// Fails in two ways: the typing is refused, or it goes through but the words come out changed. The
// reason is set only on failure.
std::optional<std::string> LayQuestion(std::string_view pc_text, std::string& why) {
  std::optional<std::string> question = content::TypedQuestion(pc_text);
  if (!question) {
    why = "does not fit in 3 lines of 30 characters: the question box would refuse some of it";
    return std::nullopt;
  }
  // The fill has to come before ShowsWords, which cuts the question into full lines.
  question->resize(content::kQuestionMax, ' ');
  if (!ShowsWords(*question, pc_text)) {
    why = "starts with blanks, which the question box's wrap would put inside a word; remove them";
    return std::nullopt;
  }
  return question;
}

SheetImport CategoryFromRows(const std::vector<CsvRow>& rows, HeaderRow header, char separator) {
  SheetImport sheet;
  sheet.separator = separator;
  std::vector<Problem> problems;
  content::CategoryRecord& category = sheet.category;
  // Slot 0 is a filler in both lists, so they are indexed by question number from 1 and the size
  // of row_of is the number of the next question.
  std::vector<int> row_of{0};  // the row of question q at [q]
  std::vector<bool> troubled{false};
  // Looks past empty rows at the top, so a header below them is still found. With kSkip that first
  // filled row is dropped whatever it says.
  const auto first = std::find_if_not(rows.begin(), rows.end(), IsBlankRow);
  if (first != rows.end() &&
      (header == HeaderRow::kSkip || (header == HeaderRow::kFind && IsHeader(*first)))) {
    sheet.header_row = first->row;
  }
  for (const CsvRow& row : rows) {
    if (IsBlankRow(row) || row.row == sheet.header_row) continue;
    const int q = static_cast<int>(row_of.size());
    // Tested before the row is entered, which keeps q - 1 inside the questions array below.
    // Reading stops here, so a sheet far too long gets one message and not one for each surplus
    // row.
    if (q > content::kCategoryCapacity) {
      problems.push_back({row.row, 0,
                          "row " + std::to_string(row.row) + ": more than " +
                              std::to_string(content::kCategoryCapacity) +
                              " questions; a category holds " +
                              std::to_string(content::kCategoryCapacity)});
      break;
    }
    row_of.push_back(row.row);
    // Counts as troubled until the row has been read to the end. A row left early because of its
    // cell count keeps the mark, and the content check then stays silent about its unfilled
    // record.
    troubled.push_back(true);
    // Spreadsheets write empty cells up to the widest row; those after the fifth say nothing.
    std::vector<std::string> cells = row.cells;
    // Trims only beyond the fifth cell. Of seven cells with the last three empty, two go, and the
    // fifth stays to be reported as empty.
    while (cells.size() > static_cast<std::size_t>(kColumns) && cells.back().empty()) {
      cells.pop_back();
    }
    if (cells.size() != static_cast<std::size_t>(kColumns)) {
      const bool few = cells.size() < static_cast<std::size_t>(kColumns);
      // Points at the first missing column or the first surplus one: 3 cells give column 4, while
      // 7 cells give column 6.
      const int column = few ? static_cast<int>(cells.size()) + 1 : kColumns + 1;
      const std::string what = few ? Place(row.row, column) + ": missing; "
                                   : "row " + std::to_string(row.row) + ", column " +
                                         std::to_string(column) + ": beyond the last column; ";
      problems.push_back({row.row, column, what + CellsRead(cells.size(), separator)});
      continue;
    }
    const std::size_t before = problems.size();
    content::QuestionRecord& record = category.questions[static_cast<std::size_t>(q - 1)];
    for (int c = 1; c <= kColumns; ++c) {
      const std::string& cell = cells[static_cast<std::size_t>(c - 1)];
      // Goes on with the next cell after a problem, so one import reports all the bad cells of a
      // row.
      if (cell.empty()) {
        problems.push_back({row.row, c, Place(row.row, c) + ": is empty"});
        continue;
      }
      std::string why;
      std::optional<std::string> text;
      // Only the question may hold line breaks; in an answer PcFromUtf8 refuses them.
      if (c == 1) {
        text = QuestionFromCell(cell, why);
      } else {
        CharsetFault fault;
        text = PcFromUtf8(cell, fault);
        if (!text) why = "character " + std::to_string(fault.character) + " " + fault.message;
      }
      if (!text) {
        problems.push_back({row.row, c, Place(row.row, c) + ": " + why});
        continue;
      }
      (c == 1 ? record.question : record.answers[static_cast<std::size_t>(c - 2)]) = *text;
    }
    // The row is in trouble exactly when reading its cells added to the list.
    troubled.back() = problems.size() != before;
  }
  const int questions = static_cast<int>(row_of.size()) - 1;
  // Rows with problems are counted as well, so the question numbers the check reports still match
  // row_of.
  category.count_text = content::QuestionCountText(questions);

  // The editor's check on what came through; a row already reported is not reported again.
  for (const content::CategoryFault& f : content::CheckCategory(category)) {
    const bool in_rows = f.question >= 1 && f.question <= questions;
    if (in_rows && troubled[static_cast<std::size_t>(f.question)]) continue;
    // Judged by the rows read, so a sheet with enough rows is not called too short on account of
    // rows that have problems of their own.
    if (f.kind == content::FaultKind::kTooFew && questions >= content::kMinimumQuestions) continue;
    const int row = in_rows ? row_of[static_cast<std::size_t>(f.question)] : 0;
    problems.push_back({row, row > 0 ? ColumnOf(f.field) : 0, FaultMessage(f, row)});
  }

  // In the sheet's order: by row, then column; what concerns the whole sheet last.
  std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
    const auto key = [](const Problem& p) {
      // Row 0 sorts as the largest number, which puts it behind every real row. The sort is
      // stable, so two problems of the same cell stay in the order they were found.
      return std::pair(p.row == 0 ? std::numeric_limits<int>::max() : p.row, p.column);
    };
    return key(a) < key(b);
  });
  for (Problem& p : problems) sheet.problems.push_back(std::move(p.text));
  return sheet;
}

// Undecodable bytes or unreadable CSV end the import with a single problem; only when both steps
// succeed are the cells looked at.
SheetImport ImportSheet(std::string_view bytes, const SheetOptions& options) {
  std::string error;
  const std::optional<std::string> text = SheetText(bytes, error);
  SheetImport failed;
  if (!text) {
    failed.problems.push_back(error);
    return failed;
  }
  const char separator = options.separator ? options.separator : FindSeparator(*text, kColumns);
  std::vector<CsvRow> rows;
  if (!ReadCsv(*text, rows, error, separator)) {
    // These rows never reach CategoryFromRows, which sets the separator otherwise, so it is
    // recorded and named here.
    failed.separator = separator;
    failed.problems.push_back(error + " (cells separated by " + SeparatorName(separator) + ")");
    return failed;
  }
  return CategoryFromRows(rows, options.header, separator);
}

std::optional<std::string> CsvFromCategory(const content::CategoryRecord& category,
                                           std::string& error) {
  // The first header cell is one that IsHeader recognises, so an import with kFind skips this line
  // again.
  std::string csv = CsvLine({kHeaderCells, kHeaderCells + kColumns});
  const int n = content::QuestionCount(category.count_text);
  for (int i = 1; i <= n; ++i) {
    const content::QuestionRecord& q = category.questions[static_cast<std::size_t>(i - 1)];
    std::vector<std::string> cells;
    for (int c = 1; c <= kColumns; ++c) {
      const std::string& text = c == 1 ? q.question : q.answers[static_cast<std::size_t>(c - 2)];
      // A question goes as one line of text when that is laid out as stored, else as its
      // display lines.
      std::vector<std::string> lines{text};
      if (c == 1 && !text.empty()) {
        std::string padded = text;
        // A question stored without its trailing blanks is filled up first, so that each display
        // line can be cut out by position.
        padded.resize(content::kQuestionMax, ' ');
        lines.clear();
        std::string one_line;
        for (int k = 0; k < kDisplayLines; ++k) {
          std::string line = padded.substr(static_cast<std::size_t>(k) * kLine, kLine);
          // For a line of blanks the search gives npos, and npos + 1 is 0, so the whole line is
          // erased.
          line.erase(line.find_last_not_of(' ') + 1);
          if (!line.empty()) one_line += (one_line.empty() ? "" : " ") + line;
          lines.push_back(line);
        }
        while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
        std::string why;
        // One line of text is used only if laying it out gives back exactly the stored characters.
        // "Who?" above "Me" would come back as "Who? Me" on one line, so it keeps its line break.
        // A refusal compares unequal too and also leaves the display lines.
        if (!one_line.empty() && LayQuestion(one_line, why) == padded) lines = {one_line};
      }
      std::string cell;
      for (std::size_t k = 0; k < lines.size(); ++k) {
        CharsetFault fault;
        // Converted before the lines are joined, because Utf8FromPc refuses the code of a line
        // break.
        const std::optional<std::string> utf8 = Utf8FromPc(lines[k], fault);
        if (!utf8) {
          error = "question " + std::to_string(i) + ", " + ColumnName(c) + ": character " +
                  std::to_string(fault.character) + " " + fault.message;
          return std::nullopt;
        }
        // SplitLines takes the cell apart at these breaks when it is imported.
        cell += (k > 0 ? "\n" : "") + *utf8;
      }
      cells.push_back(cell);
    }
    csv += CsvLine(cells);
  }
  return csv;
}

}  // namespace quiztool
