// The text sources of the sample categories, read and checked before anything is written.
//
// A list file names the category sources in slot order, one file name per line (relative to the
// list file's folder); blank lines and lines starting with '#' are skipped. A category source
// starts with the category name on its first non-comment line, then one block per question:
// five lines (question, correct answer, wrong answer 1, 2, 3) with blank lines between blocks.
// Trailing blanks of a line are dropped. The question is written as one line; it is word-wrapped
// into the three 30-character display lines the editor stores.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/records.h"

namespace catbuild {

// Limits the sources are held to, beyond the file fields: names as the editor lets a user type
// them, and the question counts the editor's content check accepts.
inline constexpr std::size_t kTypedNameMax = 10;
inline constexpr int kMinQuestions = 5;

// One complaint about a source, with the place it refers to (line 0: the file as a whole).
struct Problem {
  std::string file;
  int line = 0;
  std::string message;
};

std::string FormatProblem(const Problem& problem);

struct Category {
  std::string name;
  std::vector<content::QuestionRecord> questions;  // question texts already wrapped to 90
};

// The question as the editor stores it: the words laid greedily into three display lines of
// 30 characters, each filled with blanks to 30, run together (90 characters). Empty when the
// words do not fit three lines without breaking one; why then tells the reason.
std::optional<std::string> WrapQuestion(std::string_view text, std::string& why);

// Reads and checks the list file and every category source it names. Every problem found is
// added to problems; the categories are meaningful only when no problem was added.
std::vector<Category> ReadSources(const std::filesystem::path& list_file,
                                  std::vector<Problem>& problems);

}  // namespace catbuild
