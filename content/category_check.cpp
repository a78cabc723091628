#include "content/category_check.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "content/words.h"

namespace content {
namespace {

const std::string& Text(const QuestionRecord& q, QuestionField field) {
  return field == QuestionField::kQuestion ? q.question
                                           : q.answers[static_cast<std::size_t>(field) - 1];
}

constexpr QuestionField kFields[] = {QuestionField::kQuestion, QuestionField::kCorrect,
                                     QuestionField::kWrong1, QuestionField::kWrong2,
                                     QuestionField::kWrong3};

// The number the count line states, read as QuestionCount reads it but without its cap at the
// capacity, so that a count above 50 can be told apart.
int StatedCount(std::string_view text) {
  text = text.substr(0, kCountTextMax);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  int n = 0;
  for (char c : text.substr(first)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

QuestionField AnswerField(int a) { return kFields[a + 1]; }

std::vector<CategoryFault> CheckCategory(const CategoryRecord& category) {
  std::vector<CategoryFault> faults;
  const int n = CountNonEmpty(category);
  if (n < kMinimumQuestions) faults.push_back({.kind = FaultKind::kTooFew, .count = n});

  // Only records 1..n are looked at, so a category passes only when its questions are exactly
  // records 1..n: a gap before n shows up here, and questions after it are never reached.
  for (int i = 1; i <= n; ++i) {
    const QuestionRecord& q = category.questions[static_cast<std::size_t>(i - 1)];
    if (q.IsEmpty()) {
      faults.push_back({.kind = FaultKind::kGap, .question = i});
      continue;
    }
    for (QuestionField f : kFields) {
      const std::string& text = Text(q, f);
      if (text.empty()) {
        faults.push_back({.kind = FaultKind::kEmpty, .question = i, .field = f});
      } else if (AllBlanks(text)) {
        faults.push_back({.kind = FaultKind::kBlank, .question = i, .field = f});
      }
    }
  }

  // Blank answers have been named already; the editor never compares them, as it stops at them.
  for (int i = 1; i <= n; ++i) {
    const QuestionRecord& q = category.questions[static_cast<std::size_t>(i - 1)];
    for (int later = 1; later < kAnswersPerQuestion; ++later) {
      const std::string& answer = q.answers[static_cast<std::size_t>(later)];
      if (AllBlanks(answer)) continue;
      for (int earlier = 0; earlier < later; ++earlier) {
        if (q.answers[static_cast<std::size_t>(earlier)] == answer) {
          faults.push_back({.kind = FaultKind::kEqualAnswers,
                            .question = i,
                            .field = AnswerField(later),
                            .other = AnswerField(earlier)});
          break;  // one report for each answer that repeats an earlier one
        }
      }
    }
  }

  for (int i = 1; i <= kCategoryCapacity; ++i) {
    const QuestionRecord& q = category.questions[static_cast<std::size_t>(i - 1)];
    for (QuestionField f : kFields) {
      const std::size_t limit = f == QuestionField::kQuestion ? kQuestionMax : kAnswerMax;
      if (Text(q, f).size() > limit) {
        faults.push_back({.kind = FaultKind::kTooLong,
                          .question = i,
                          .field = f,
                          .length = static_cast<int>(Text(q, f).size())});
      }
    }
  }
  return faults;
}

std::vector<CategoryFault> CheckCategoryFile(const CategoryRecord& category,
                                             int lines_after_count) {
  std::vector<CategoryFault> faults = CheckCategory(category);
  const int stated = StatedCount(category.count_text);
  if (stated > kCategoryCapacity) faults.push_back({.kind = FaultKind::kTooMany, .count = stated});
  const int groups = lines_after_count / kLinesPerQuestion;
  const int extra = lines_after_count % kLinesPerQuestion;
  if (groups != stated || extra != 0) {
    faults.push_back({.kind = FaultKind::kCountMismatch,
                      .count = stated,
                      .groups = groups,
                      .extra_lines = extra});
  }
  return faults;
}

}  // namespace content
