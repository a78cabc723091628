// The content check of a category: what the editor refuses to save, the field limits of the
// category file, and a count line that disagrees with the questions the file holds, as one list
// of faults. Pure: nothing is drawn, read or written.
#pragma once

#include <vector>

#include "content/records.h"

namespace content {

// The five texts of a question record, in file order.
enum class QuestionField { kQuestion, kCorrect, kWrong1, kWrong2, kWrong3 };

// The field of answer a (0 correct, 1..3 wrong answers 1..3).
QuestionField AnswerField(int a);

enum class FaultKind {
  kTooFew,         // fewer than 5 records are not empty: count says how many are
  kGap,            // an empty record among questions 1..n
  kEmpty,          // a text of questions 1..n is empty
  kBlank,          // a text of questions 1..n holds only blanks
  kEqualAnswers,   // field equals the earlier answer `other`, byte for byte
  kTooLong,        // a text longer than its field holds (90, 28): length says how long
  kCountMismatch,  // the count line's number is not the groups of five lines the file holds
  kTooMany,        // the count line says more than the 50 questions a category holds
};

struct CategoryFault {
  FaultKind kind;
  int question = 0;  // 1..50; 0 when the fault is the category's as a whole
  QuestionField field = QuestionField::kQuestion;
  QuestionField other = QuestionField::kQuestion;  // kEqualAnswers: the earlier equal answer
  int length = 0;                                  // kTooLong
  int count = 0;        // kTooFew: records that are not empty; kCountMismatch, kTooMany: the
                        // count line's number
  int groups = 0;       // kCountMismatch: whole groups of five lines after the count line
  int extra_lines = 0;  // kCountMismatch: lines after the last whole group

  bool operator==(const CategoryFault&) const = default;
};

inline constexpr int kMinimumQuestions = 5;  // the fewest the editor saves

// Every fault of the record, in the order the editor tests: too few questions; then, over the
// records 1..n (n the records that are not empty), gaps and empty or blank texts; then equal
// answers over the same records (each answer that is not blank against the earlier ones:
// correct, wrong 1, 2, 3);
// then texts too long for their fields, over all 50 records. So the first fault of the kinds
// kTooFew to kEqualAnswers is the one the editor's check refuses first.
std::vector<CategoryFault> CheckCategory(const CategoryRecord& category);

// The same for a category file as read: its count line (category.count_text, as the readers
// keep it) against the lines that follow it in the file; these faults come last.
std::vector<CategoryFault> CheckCategoryFile(const CategoryRecord& category, int lines_after_count);

}  // namespace content
