// The printed listing of a category, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "content/listing.h"
#include "content/records.h"

namespace {

// Checks the listing as one exact run of bytes, so that blanks, line ends and form feeds all
// count. The helpers build a category record and, apart from it, the text expected for that
// record. The last test takes the listing piece by piece through a sink and ends it early through
// a callback.
const std::string kHeading = "DISK NAME: Quiz\r\n\r\nCATEGORY: Birds\r\n\r\n\r\n";
const std::string kFormFeed = "\x0C\r\n";

// The block of a one-line question as the editor stores it: 30 characters, then 60 blanks.
std::string Block(const std::string& number, const std::string& first_line) {
  return "QUESTION " + number + "  " + first_line + "\r\n\r\n" +
         "    CORRECT  Right\r\n    WRONG 1  W1\r\n    WRONG 2  W2\r\n    WRONG 3  W3\r\n\r\n\r\n";
}

std::string Padded(const std::string& text, std::size_t n) {
  // The text must not be longer than n: the subtraction is unsigned and would wrap to a huge
  // count.
  return text + std::string(n - text.size(), ' ');
}

content::CategoryRecord Category(int n) {
  content::CategoryRecord c;
  for (int i = 0; i < n; ++i) {
    auto& q = c.questions[static_cast<std::size_t>(i)];
    q.question = Padded("Q" + std::to_string(i + 1), 90);
    q.answers = {"Right", "W1", "W2", "W3"};
  }
  c.count_text = content::QuestionCountText(n);
  return c;
}

std::string Questions(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) {
    std::string num = std::to_string(i);
    // Numbers are right-aligned in two columns: 7 becomes " 7", 12 stays as it is.
    if (num.size() < 2) num = " " + num;
    s += Block(num, Padded("Q" + std::to_string(i), 30));
  }
  return s;
}

TEST(Listing, PagesOfSixWithAClosingFormFeedOnlyAfterAShortPage) {
  // Twelve questions fill the second page, and the form feed after it is expected once, not twice.
  struct Case {
    int questions;
    std::string expected;
  } cases[] = {
      {7, kHeading + Questions(1, 6) + kFormFeed + Questions(7, 7) + kFormFeed},
      {12, kHeading + Questions(1, 6) + kFormFeed + Questions(7, 12) + kFormFeed},
      {0, kHeading},
      {1, kHeading + Questions(1, 1) + kFormFeed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(content::CategoryListing("Quiz", "Birds", Category(c.questions)), c.expected)
        << c.questions << " questions";
  }
}

TEST(Listing, ContinuationLinesOnlyWhenTheyHoldText) {
  content::CategoryRecord c = Category(1);
  const std::string third = Padded("only the third line", 30);
  // The first line is printed even when blank, the blank second line is left out, and the third
  // follows at the indent.
  c.questions[0].question = std::string(60, ' ') + third;
  std::string expected =
      kHeading + "QUESTION  1  " + std::string(30, ' ') + "\r\n" + "             " + third +
      "\r\n\r\n" +
      "    CORRECT  Right\r\n    WRONG 1  W1\r\n    WRONG 2  W2\r\n    WRONG 3  W3\r\n\r\n\r\n" +
      kFormFeed;
  EXPECT_EQ(content::CategoryListing("Quiz", "Birds", c), expected);

  // A question as read from a file, shorter than its lines, prints what there is.
  c.questions[0].question = Padded("Line one", 30) + "Line two";
  expected =
      kHeading + "QUESTION  1  " + Padded("Line one", 30) + "\r\n             Line two\r\n\r\n" +
      "    CORRECT  Right\r\n    WRONG 1  W1\r\n    WRONG 2  W2\r\n    WRONG 3  W3\r\n\r\n\r\n" +
      kFormFeed;
  EXPECT_EQ(content::CategoryListing("Quiz", "Birds", c), expected);
}

TEST(Listing, StoppingAfterAQuestionLeavesTheClosingFormFeedOut) {
  std::string sent;
  int asked = 0;
  // The callback says stop on its second call. Two whole questions are expected by then, so it is
  // asked once after each question.
  content::WriteListing(
      "Quiz", "Birds", Category(9), [&](std::string_view piece) { sent += piece; },
      [&] { return ++asked == 2; });
  EXPECT_EQ(sent, kHeading + Questions(1, 2));
}

}  // namespace
