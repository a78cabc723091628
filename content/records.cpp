/*
 * Converts the question count between text and number, and clears or counts question records in
 * memory. The count text and the records are not tied together: QuestionCount reads only the text,
 * CountNonEmpty only the records, so whoever changes one must update the other.
 */
#include "content/records.h"

#include <algorithm>

namespace content {

bool QuestionRecord::IsEmpty() const {
  return question.empty() && std::all_of(answers.begin(), answers.end(),
                                         [](const std::string& a) { return a.empty(); });
}

int QuestionCount(std::string_view count_text) {
  std::string_view text = count_text.substr(0, kCountTextMax);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return 0;
  int n = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 0;
    // At most two digits get here, so n cannot pass 99 before the cap.
    n = n * 10 + (c - '0');
  }
  return std::min(n, kCategoryCapacity);
}

std::string QuestionCountText(int n) {
  n = std::clamp(n, 0, kCategoryCapacity);
  std::string text = std::to_string(n);
  if (text.size() < kCountTextMax) text.insert(0, kCountTextMax - text.size(), ' ');
  return text;
}

void ClearCategory(CategoryRecord& category) {
  category.count_text.assign(1,
                             '0');  // not = "0": GCC 12 warns falsely (-Wrestrict) on that at -O2
  for (QuestionRecord& q : category.questions) {
    q.question.clear();
    for (std::string& a : q.answers) a.clear();
  }
}

int CountNonEmpty(const CategoryRecord& category) {
  // Gaps are passed over: with only records 1 and 3 filled the result is 2, not the highest number
  // in use.
  return static_cast<int>(std::count_if(category.questions.begin(), category.questions.end(),
                                        [](const QuestionRecord& q) { return !q.IsEmpty(); }));
}

}  // namespace content
