/*
 * Composes a category's printout as CR LF lines and hands it to a callback piece by piece.
 * WriteListing sets the order: one heading, then a block per question, with form feeds closing the
 * pages. CategoryListing takes the same path with a callback that appends to a string and a stop
 * that is never true, so both yield the same text.
 */
#include "content/listing.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "content/text_file.h"
#include "content/words.h"

namespace content {
namespace {

constexpr char kFormFeed = '\x0C';
constexpr int kQuestionsPerPage = 6;
constexpr std::string_view kIndent = "             ";  // 13 columns: texts start in column 14
constexpr std::size_t kLineLength = kQuestionLineLength;

std::string Line(std::string_view text) { return std::string(text) + std::string(kLineEnd); }

std::string FormFeedLine() { return Line(std::string_view(&kFormFeed, 1)); }

std::string Heading(const std::string& disk_name, const std::string& category_name) {
  return Line("DISK NAME: " + disk_name) + Line("") + Line("CATEGORY: " + category_name) +
         Line("") + Line("");
}

// Characters from..from+29 of the question, or the empty text when it is shorter.
std::string_view QuestionLine(std::string_view question, std::size_t from) {
  // The test comes first because substr throws when from lies past the end.
  return from < question.size() ? question.substr(from, kLineLength) : std::string_view{};
}

std::string QuestionBlock(int number, const QuestionRecord& q) {
  // The number right-aligned in two columns: at most 50 questions are printed.
  const std::string digits = std::to_string(number);
  // Question 7 gives "QUESTION  7  " and question 12 "QUESTION 12  ": both 13 columns, the width
  // of kIndent and of the answer labels, so all texts line up.
  const std::string label =
      "QUESTION " + std::string(digits.size() < 2 ? 1 : 0, ' ') + digits + "  ";
  std::string block = Line(label + std::string(QuestionLine(q.question, 0)));
  // A continuation line is printed only when it holds more than blanks.
  for (std::size_t from : {kLineLength, 2 * kLineLength}) {
    // Each line is judged alone: with a blank second line, the third is printed directly under the
    // first.
    if (q.question.size() > from && !AllBlanks(QuestionLine(q.question, from))) {
      block += Line(std::string(kIndent) + std::string(QuestionLine(q.question, from)));
    }
  }
  block += Line("");
  constexpr const char* kAnswerLabels[] = {"    CORRECT  ", "    WRONG 1  ", "    WRONG 2  ",
                                           "    WRONG 3  "};
  for (int a = 0; a < kAnswersPerQuestion; ++a) {
    block += Line(kAnswerLabels[a] + q.answers[static_cast<std::size_t>(a)]);
  }
  return block + Line("") + Line("");
}

}  // namespace

void WriteListing(const std::string& disk_name, const std::string& category_name,
                  const CategoryRecord& category, const std::function<void(std::string_view)>& send,
                  const std::function<bool()>& stop) {
  send(Heading(disk_name, category_name));
  const int n = QuestionCount(category.count_text);
  for (int i = 1; i <= n; ++i) {
    // QuestionCount stays within 0..50, so the index never leaves the array; empty records below
    // the count are printed too.
    send(QuestionBlock(i, category.questions[static_cast<std::size_t>(i - 1)]));
    if (i % kQuestionsPerPage == 0) send(FormFeedLine());
    if (stop()) return;  // no closing form feed then
  }
  // With 7 questions, feeds follow the 6th and the 7th; with 12, the loop has already sent the
  // last one. With none, the heading goes out without a feed.
  if (n % kQuestionsPerPage != 0) send(FormFeedLine());
}

std::string CategoryListing(const std::string& disk_name, const std::string& category_name,
                            const CategoryRecord& category) {
  std::string listing;
  WriteListing(
      disk_name, category_name, category, [&](std::string_view piece) { listing += piece; },
      [] { return false; });
  return listing;
}

}  // namespace content
