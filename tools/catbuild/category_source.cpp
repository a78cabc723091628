/*
 * Turns a list file and the category files it names into records in memory, gathering complaints
 * along the way instead of stopping at the first. ReadSources walks the list and hands each named
 * file to ReadCategory, which splits it into blocks, wraps the questions and checks the answers.
 * One map of question texts is passed through all the files, so a repeat is caught across
 * categories as well as within one. Records are filled in even where a text was rejected, so a
 * caller must look at the problem list before using the result.
 */
#include "tools/catbuild/category_source.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace catbuild {
namespace {

namespace fs = std::filesystem;

constexpr int kQuestionLines = 3;  // display lines of a question in the game and the editor
constexpr char kCommentMark = '#';
// The characters the programs' 8x8 font and the DOS files of the game hold as plain text.
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kLastPrintable = 126;

struct SourceLine {
  int number = 0;  // 1-based line number in its file
  std::string text;
};

// Makes the keys for the duplicate checks, so "Mars" and "MARS" count as the same text. The cast
// to unsigned char is needed because ReadLines keeps bytes above 126 in the line, and tolower is
// undefined for a negative char.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Reads a file as lines, without line ends (LF or CR LF) and without trailing blanks. Characters
// outside plain printable ASCII are reported with their column and the line is kept as read.
bool ReadLines(const fs::path& path, const std::string& shown_name, std::vector<SourceLine>& lines,
               std::vector<Problem>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back({shown_name, 0, "cannot be opened"});
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string bytes = buffer.str();

  // A final line end adds no extra empty line, and an empty file gives no lines but still counts
  // as read.
  std::size_t start = 0;
  int number = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(start, end - start);
    start = end + 1;
    ++number;
    // The CR has to go before the blanks are trimmed: with "Paris  \r" the blanks are not at the
    // end until it is removed.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      // Comment lines are checked too, since they are not told apart until later. A tab (9) is
      // reported as well, so a line holding just a tab is not blank.
      if (c < kFirstPrintable || c > kLastPrintable) {
        problems.push_back({shown_name, number,
                            "column " + std::to_string(i + 1) + ": character code " +
                                std::to_string(c) + " is not plain printable ASCII (32..126)"});
        // One report per line is enough; a character of several bytes would otherwise give
        // several.
        break;
      }
    }
    lines.push_back({number, std::move(text)});
  }
  return true;
}

bool IsComment(const SourceLine& line) {
  return !line.text.empty() && line.text[0] == kCommentMark;
}

// Blocks of consecutive non-blank lines, comments left out.
std::vector<std::vector<SourceLine>> SplitBlocks(const std::vector<SourceLine>& lines,
                                                 std::size_t first) {
  std::vector<std::vector<SourceLine>> blocks;
  bool in_block = false;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    // A comment neither ends nor starts a block, so one may stand between the lines of a question.
    if (IsComment(line)) continue;
    if (line.text.empty()) {
      in_block = false;
      continue;
    }
    // A block is opened on its first text line, so runs of blank lines make no empty blocks and
    // callers may use front() freely.
    if (!in_block) blocks.emplace_back();
    in_block = true;
    blocks.back().push_back(line);
  }
  return blocks;
}

// Problems every text shares: it may not start with a blank.
bool CheckStart(const std::string& file, const SourceLine& line, const char* what,
                std::vector<Problem>& problems) {
  if (!line.text.empty() && line.text[0] == ' ') {
    problems.push_back({file, line.number, std::string(what) + " starts with a blank"});
    return false;
  }
  return true;
}

// Where a question text was first met, for pointing a later duplicate back to it.
struct SeenQuestion {
  std::string file;
  int line;
};

// Fills category from one file and carries on after most problems, so one run shows as many as
// possible. If the file cannot be read or holds no text, category.name stays empty, which
// ReadSources relies on.
void ReadCategory(const fs::path& path, const std::string& shown_name, Category& category,
                  std::map<std::string, SeenQuestion>& seen_questions,
                  std::vector<Problem>& problems) {
  std::vector<SourceLine> lines;
  if (!ReadLines(path, shown_name, lines, problems)) return;

  std::size_t i = 0;
  while (i < lines.size() && (lines[i].text.empty() || IsComment(lines[i]))) ++i;
  if (i == lines.size()) {
    problems.push_back({shown_name, 0, "holds no category name and no questions"});
    return;
  }
  const SourceLine& name_line = lines[i];
  category.name = name_line.text;
  if (CheckStart(shown_name, name_line, "the category name", problems) &&
      category.name.size() > kTypedNameMax) {
    problems.push_back({shown_name, name_line.number,
                        "the category name \"" + category.name + "\" has " +
                            std::to_string(category.name.size()) + " characters; at most " +
                            std::to_string(kTypedNameMax) + " are allowed"});
  }
  // The lines after the name are still read as blocks when this blank is missing, so their own
  // problems show up in the same run.
  if (i + 1 < lines.size() && !lines[i + 1].text.empty() && !IsComment(lines[i + 1])) {
    problems.push_back(
        {shown_name, lines[i + 1].number, "a blank line must follow the category name"});
  }

  for (const auto& block : SplitBlocks(lines, i + 1)) {
    if (block.size() != static_cast<std::size_t>(content::kLinesPerQuestion)) {
      problems.push_back({shown_name, block.front().number,
                          "a question needs 5 lines (question, correct answer, three wrong "
                          "answers); this block has " +
                              std::to_string(block.size())});
      // A skipped block is not counted below: five blocks with one of four lines leave 4
      // questions, which also brings the message about the count.
      continue;
    }
    content::QuestionRecord record;
    const SourceLine& question = block[0];
    // WrapQuestion would reject a leading blank too, so it is not called when CheckStart has
    // already reported one.
    if (CheckStart(shown_name, question, "the question", problems)) {
      std::string why;
      if (auto wrapped = WrapQuestion(question.text, why)) {
        record.question = *wrapped;
      } else {
        problems.push_back({shown_name, question.number, "the question " + why});
      }
    }
    // The key is the text as written, before wrapping, so it exists even for a question that does
    // not fit.
    const std::string key = Lower(question.text);
    // emplace leaves an existing entry alone, so a third copy is also reported against the first.
    if (auto [it, added] = seen_questions.emplace(key, SeenQuestion{shown_name, question.number});
        !added) {
      problems.push_back({shown_name, question.number,
                          "the same question is already at " + it->second.file + ":" +
                              std::to_string(it->second.line)});
    }

    // Made anew for each block: answers must differ within a question but may recur in others.
    std::map<std::string, int> seen_answers;
    for (int a = 0; a < content::kAnswersPerQuestion; ++a) {
      // block[0] is the question, so answer a stands one line further on.
      const SourceLine& answer = block[static_cast<std::size_t>(a + 1)];
      const char* what = a == content::kCorrectAnswer ? "the correct answer" : "a wrong answer";
      CheckStart(shown_name, answer, what, problems);
      if (answer.text.size() > content::kAnswerMax) {
        problems.push_back({shown_name, answer.number,
                            std::string(what) + " has " + std::to_string(answer.text.size()) +
                                " characters; at most " + std::to_string(content::kAnswerMax) +
                                " are allowed"});
      }
      if (auto [it, added] = seen_answers.emplace(Lower(answer.text), answer.number); !added) {
        problems.push_back({shown_name, answer.number,
                            "this answer repeats the one on line " + std::to_string(it->second)});
      }
      record.answers[static_cast<std::size_t>(a)] = answer.text;
    }
    // Added even when a text was faulty, so that the count check does not complain about it a
    // second time.
    category.questions.push_back(std::move(record));
  }

  const auto count = static_cast<int>(category.questions.size());
  if (count < kMinQuestions || count > content::kCategoryCapacity) {
    problems.push_back({shown_name, 0,
                        "holds " + std::to_string(count) + " questions; a category holds " +
                            std::to_string(kMinQuestions) + " to " +
                            std::to_string(content::kCategoryCapacity)});
  }
}

}  // namespace

std::string FormatProblem(const Problem& problem) {
  std::string text = problem.file;
  if (problem.line > 0) text += ":" + std::to_string(problem.line);
  return text + ": " + problem.message;
}

std::optional<std::string> WrapQuestion(std::string_view text, std::string& why) {
  constexpr std::size_t width = content::kQuestionLineLength;
  if (text.empty()) {
    why = "is empty";
    return std::nullopt;
  }
  std::vector<std::string> rows(1);
  std::size_t start = 0;
  // The test is <= so that a trailing blank is noticed: for "a b " start reaches 4, equal to the
  // size, and the word found there is empty. Without one, start ends at size + 1 and the loop
  // stops.
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) {
      why = "has two blanks in a row or starts or ends with a blank";
      return std::nullopt;
    }
    if (word.size() > width) {
      why = "has the word \"" + std::string(word) + "\", longer than a display line of " +
            std::to_string(width);
      return std::nullopt;
    }
    std::string& row = rows.back();
    if (row.empty()) {
      row = word;
    } else if (row.size() + 1 + word.size() <= width) {
      row += ' ';
      row += word;
    } else {
      rows.emplace_back(word);
    }
  }
  // Must come before the resize below, which would silently drop the rows beyond the third.
  if (rows.size() > static_cast<std::size_t>(kQuestionLines)) {
    why = "does not fit three display lines of " + std::to_string(width) +
          " without breaking a word (it needs " + std::to_string(rows.size()) + ")";
    return std::nullopt;
  }
  // Short questions get empty rows, so the stored text has the same length whatever the number of
  // words.
  rows.resize(kQuestionLines);
  std::string stored;
  for (std::string& row : rows) {
    row.resize(width, ' ');
    stored += row;
  }
  return stored;
}

std::vector<Category> ReadSources(const fs::path& list_file, std::vector<Problem>& problems) {
  std::vector<Category> categories;
  const std::string list_name = list_file.filename().string();
  std::vector<SourceLine> lines;
  if (!ReadLines(list_file, list_name, lines, problems)) return categories;

  std::map<std::string, SeenQuestion> seen_questions;
  std::map<std::string, std::string> seen_names;  // lower-case name -> file
  for (const SourceLine& line : lines) {
    if (line.text.empty() || IsComment(line)) continue;
    if (categories.size() == static_cast<std::size_t>(content::kCategorySlots)) {
      problems.push_back({list_name, line.number,
                          "more than " + std::to_string(content::kCategorySlots) +
                              " categories; a disk has six slots"});
      break;
    }
    // The entry is added before its file is read and stays if that fails, so positions keep
    // matching the slot order of the list.
    Category& category = categories.emplace_back();
    ReadCategory(list_file.parent_path() / line.text, line.text, category, seen_questions,
                 problems);
    // Without this, two files that gave no name would also be reported as sharing one.
    if (category.name.empty()) continue;
    if (auto [it, added] = seen_names.emplace(Lower(category.name), line.text); !added) {
      problems.push_back(
          {list_name, line.number,
           "the category name \"" + category.name + "\" is also the name in " + it->second});
    }
  }
  if (categories.empty()) problems.push_back({list_name, 0, "names no category"});
  return categories;
}

}  // namespace catbuild
