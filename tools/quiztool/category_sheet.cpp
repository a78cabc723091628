#include "tools/quiztool/category_sheet.h"

#include <algorithm>
#include <cstddef>

#include "content/category_check.h"
#include "content/reflow.h"
#include "content/words.h"
#include "tools/quiztool/charset.h"

namespace quiztool {
namespace {

constexpr std::size_t kLine = content::kQuestionLineLength;
constexpr int kDisplayLines = content::kBoxLines;

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', i), text.size());
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

// The words as the three display lines show them, each line on its own.
std::vector<std::string_view> DisplayedWords(std::string_view question) {
  std::vector<std::string_view> words;
  for (int k = 0; k < kDisplayLines; ++k) {
    const std::size_t from = static_cast<std::size_t>(k) * kLine;
    if (from >= question.size()) break;
    for (std::string_view w : Words(question.substr(from, kLine))) words.push_back(w);
  }
  return words;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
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
  if (lines.size() > static_cast<std::size_t>(kDisplayLines)) {
    why =
        "has " + std::to_string(lines.size()) + " lines; a question shows 3 lines of 30 characters";
    return std::nullopt;
  }
  std::string question;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string line_name = "line " + std::to_string(k + 1);
    const std::optional<std::string> text = PcFromUtf8(lines[k], fault);
    if (!text) {
      why = line_name + ", character " + std::to_string(fault.character) + " " + fault.message;
      return std::nullopt;
    }
    if (text->size() > kLine) {
      why = line_name + " has " + std::to_string(text->size()) + " characters; a line holds 30";
      return std::nullopt;
    }
    question += *text;
    question.resize((k + 1) * kLine, ' ');
  }
  question.resize(content::kQuestionMax, ' ');
  return question;
}

bool IsHeader(const CsvRow& row) {
  if (row.cells.size() != static_cast<std::size_t>(kColumns)) return false;
  for (int c = 0; c < kColumns; ++c) {
    const std::string& cell = row.cells[static_cast<std::size_t>(c)];
    const std::string_view want = kHeaderCells[c];
    if (!std::equal(cell.begin(), cell.end(), want.begin(), want.end(), [](char a, char b) {
          return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
        })) {
      return false;
    }
  }
  return true;
}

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

}  // namespace

std::string ColumnName(int column) {
  static const char* const kNames[kColumns] = {"question", "correct answer", "wrong answer 1",
                                               "wrong answer 2", "wrong answer 3"};
  return column >= 1 && column <= kColumns ? kNames[column - 1]
                                           : "column " + std::to_string(column);
}

std::optional<std::string> LayQuestion(std::string_view pc_text, std::string& why) {
  std::string buffer(pc_text);
  if (buffer.size() < static_cast<std::size_t>(content::kEditBufferLength)) {
    buffer.resize(static_cast<std::size_t>(content::kEditBufferLength), ' ');
  }
  int cursor = 0;
  content::Reflow(buffer, cursor);
  std::string question = content::QuestionFromEditBuffer(buffer);
  question.resize(content::kQuestionMax, ' ');
  const std::vector<std::string_view> words = Words(pc_text);
  if (DisplayedWords(question) == words) return question;
  const auto long_word =
      std::find_if(words.begin(), words.end(), [](std::string_view w) { return w.size() > kLine; });
  if (long_word != words.end()) {
    why = "has a word of " + std::to_string(long_word->size()) + " characters; a line holds 30";
  } else {
    why = "does not fit in 3 lines of 30 characters with whole words on each line";
  }
  return std::nullopt;
}

content::CategoryRecord CategoryFromRows(const std::vector<CsvRow>& rows, bool header,
                                         std::vector<std::string>& problems) {
  content::CategoryRecord category;
  std::vector<int> row_of{0};  // the row of question q at [q]
  std::vector<bool> troubled{false};
  std::size_t first = !rows.empty() && (header || IsHeader(rows.front())) ? 1 : 0;
  for (std::size_t r = first; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (std::all_of(row.cells.begin(), row.cells.end(),
                    [](const std::string& c) { return c.empty(); })) {
      continue;
    }
    const int q = static_cast<int>(row_of.size());
    if (q > content::kCategoryCapacity) {
      problems.push_back("row " + std::to_string(row.row) + ": more than " +
                         std::to_string(content::kCategoryCapacity) +
                         " questions; a category holds " +
                         std::to_string(content::kCategoryCapacity));
      break;
    }
    row_of.push_back(row.row);
    troubled.push_back(true);
    if (row.cells.size() != static_cast<std::size_t>(kColumns)) {
      problems.push_back("row " + std::to_string(row.row) + ": " +
                         std::to_string(row.cells.size()) +
                         " column(s); a row has 5: question, correct answer, wrong answers 1 to 3");
      continue;
    }
    const std::size_t before = problems.size();
    content::QuestionRecord& record = category.questions[static_cast<std::size_t>(q - 1)];
    for (int c = 1; c <= kColumns; ++c) {
      const std::string& cell = row.cells[static_cast<std::size_t>(c - 1)];
      if (cell.empty()) {
        problems.push_back(Place(row.row, c) + ": is empty");
        continue;
      }
      std::string why;
      std::optional<std::string> text;
      if (c == 1) {
        text = QuestionFromCell(cell, why);
      } else {
        CharsetFault fault;
        text = PcFromUtf8(cell, fault);
        if (!text) why = "character " + std::to_string(fault.character) + " " + fault.message;
      }
      if (!text) {
        problems.push_back(Place(row.row, c) + ": " + why);
        continue;
      }
      (c == 1 ? record.question : record.answers[static_cast<std::size_t>(c - 2)]) = *text;
    }
    troubled.back() = problems.size() != before;
  }
  const int questions = static_cast<int>(row_of.size()) - 1;
  category.count_text = content::QuestionCountText(questions);

  // The editor's check on what came through; a row already reported is not reported again.
  for (const content::CategoryFault& f : content::CheckCategory(category)) {
    const bool in_rows = f.question >= 1 && f.question <= questions;
    if (in_rows && troubled[static_cast<std::size_t>(f.question)]) continue;
    if (f.kind == content::FaultKind::kTooFew && questions >= content::kMinimumQuestions) continue;
    problems.push_back(FaultMessage(f, in_rows ? row_of[static_cast<std::size_t>(f.question)] : 0));
  }
  return category;
}

std::optional<std::string> CsvFromCategory(const content::CategoryRecord& category,
                                           std::string& error) {
  std::string csv = CsvLine({kHeaderCells, kHeaderCells + kColumns});
  const int n = content::QuestionCount(category.count_text);
  for (int i = 1; i <= n; ++i) {
    const content::QuestionRecord& q = category.questions[static_cast<std::size_t>(i - 1)];
    std::vector<std::string> cells;
    for (int c = 1; c <= kColumns; ++c) {
      const std::string& text = c == 1 ? q.question : q.answers[static_cast<std::size_t>(c - 2)];
      // A question goes as one line of words when the wrap lays them out as stored, else as
      // its display lines.
      std::vector<std::string> lines{text};
      if (c == 1 && !text.empty()) {
        std::string words;
        for (std::string_view w : Words(text)) words += (words.empty() ? "" : " ") + std::string(w);
        std::string padded = text;
        padded.resize(content::kQuestionMax, ' ');
        std::string why;
        const std::optional<std::string> laid = LayQuestion(words, why);
        lines = {words};
        if (words.empty() || !laid || *laid != padded) {
          lines.clear();
          for (int k = 0; k < kDisplayLines; ++k) {
            std::string line = padded.substr(static_cast<std::size_t>(k) * kLine, kLine);
            line.erase(line.find_last_not_of(' ') + 1);
            lines.push_back(line);
          }
        }
      }
      std::string cell;
      for (std::size_t k = 0; k < lines.size(); ++k) {
        CharsetFault fault;
        const std::optional<std::string> utf8 = Utf8FromPc(lines[k], fault);
        if (!utf8) {
          error = "question " + std::to_string(i) + ", " + ColumnName(c) + ": character " +
                  std::to_string(fault.character) + " " + fault.message;
          return std::nullopt;
        }
        cell += (k > 0 ? "\n" : "") + *utf8;
      }
      cells.push_back(cell);
    }
    csv += CsvLine(cells);
  }
  return csv;
}

}  // namespace quiztool
