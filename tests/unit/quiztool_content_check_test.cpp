// The content check of a category: every fault, in the order the editor tests, so that its first
// one is what the editor refuses first; and a count line against the lines of the file.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/category_check.h"

namespace content {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of CategoryFault. Without it a failed comparison would not show the fields by name. The enums
// are printed as their numbers.
void PrintTo(const CategoryFault& f, std::ostream* os) {
  *os << "{kind " << static_cast<int>(f.kind) << ", question " << f.question << ", field "
      << static_cast<int>(f.field) << ", other " << static_cast<int>(f.other) << ", length "
      << f.length << ", count " << f.count << ", groups " << f.groups << ", extra " << f.extra_lines
      << "}";
}
}  // namespace content

namespace {

using content::CategoryFault;
using content::CategoryRecord;
using content::FaultKind;
using F = content::QuestionField;

// The right answer comes first and the three wrong ones follow, the order that the field names
// kCorrect to kWrong3 refer to. The prefixes keep the four texts different, so a complete question
// brings no fault of its own.
content::QuestionRecord Complete(int i) {
  const std::string n = std::to_string(i);
  return {"Question " + n, {"Right " + n, "Wrong A" + n, "Wrong B" + n, "Wrong C" + n}};
}

// Fills questions 1 to n and leaves the rest of the record empty. The count text agrees with n
// until a test changes one of the two; n must not exceed the record's capacity.
CategoryRecord Filled(int n) {
  CategoryRecord c;
  c.count_text = content::QuestionCountText(n);
  for (int i = 1; i <= n; ++i) c.questions[static_cast<std::size_t>(i - 1)] = Complete(i);
  return c;
}

// Takes the question number as the faults give it, from 1, and returns a reference into c, so that
// a case can spoil one field in place.
content::QuestionRecord& Q(CategoryRecord& c, int i) {
  return c.questions[static_cast<std::size_t>(i - 1)];
}

struct CheckCase {
  const char* name;
  std::function<CategoryRecord()> make;
  std::vector<CategoryFault> faults;
};

TEST(ContentCheck, ListsEveryFaultInTheEditorsOrder) {
  const std::vector<CheckCase> cases = {
      {"five complete questions pass", [] { return Filled(5); }, {}},
      {"four are too few", [] { return Filled(4); }, {{.kind = FaultKind::kTooFew, .count = 4}}},
      {"a record of blanks counts, then fails on each text",
       [] {
         // The count text still says 4, yet no kTooFew is expected: the check counts the records
         // that hold text, and a single blank is text enough. A blank text is kBlank, one of no
         // length kEmpty.
         CategoryRecord c = Filled(4);
         Q(c, 5) = {" ", {"", "", "", ""}};
         return c;
       },
       {{.kind = FaultKind::kBlank, .question = 5, .field = F::kQuestion},
        {.kind = FaultKind::kEmpty, .question = 5, .field = F::kCorrect},
        {.kind = FaultKind::kEmpty, .question = 5, .field = F::kWrong1},
        {.kind = FaultKind::kEmpty, .question = 5, .field = F::kWrong2},
        {.kind = FaultKind::kEmpty, .question = 5, .field = F::kWrong3}}},
      {"a gap fails at the gap, and the question after n is never reached",
       [] {
         // Six records still hold text, so n is 6: the gap at 3 lies within it, and the equal
         // answers of question 7 lie beyond it and go unreported.
         CategoryRecord c = Filled(7);
         Q(c, 3) = {};
         Q(c, 7).answers[1] = Q(c, 7).answers[0];
         return c;
       },
       {{.kind = FaultKind::kGap, .question = 3}}},
      {"blank texts come before equal answers, whatever their questions",
       [] {
         CategoryRecord c = Filled(8);
         Q(c, 2).answers[3] = Q(c, 2).answers[0];
         Q(c, 7).answers[1] = "  ";
         return c;
       },
       {{.kind = FaultKind::kBlank, .question = 7, .field = F::kWrong1},
        {.kind = FaultKind::kEqualAnswers,
         .question = 2,
         .field = F::kWrong3,
         .other = F::kCorrect}}},
      {"each answer is named once, against the first earlier one it repeats",
       [] {
         // Answer 3 repeats answer 1 and answer 4 repeats answer 2, which gives two faults, each
         // naming the later answer as field and the earlier as other.
         CategoryRecord c = Filled(5);
         Q(c, 4).answers = {"Same", "Other", "Same", "Other"};
         return c;
       },
       {{.kind = FaultKind::kEqualAnswers,
         .question = 4,
         .field = F::kWrong2,
         .other = F::kCorrect},
        {.kind = FaultKind::kEqualAnswers,
         .question = 4,
         .field = F::kWrong3,
         .other = F::kWrong1}}},
      {"letter case and a trailing blank make answers differ",
       [] {
         CategoryRecord c = Filled(5);
         Q(c, 1).answers = {"Paris", "paris", "Paris ", "PARIS"};
         return c;
       },
       {}},
      {"texts longer than their fields, after the editor's faults",
       [] {
         // Question 2 is one character over its 90 and question 3's answer one over its 28. The
         // kTooFew fault still leads the list although it is about the whole category.
         CategoryRecord c = Filled(4);
         Q(c, 2).question.assign(91, 'q');
         Q(c, 3).answers[2].assign(29, 'a');
         Q(c, 4).answers[0].assign(28, 'a');  // just fits
         return c;
       },
       {{.kind = FaultKind::kTooFew, .count = 4},
        {.kind = FaultKind::kTooLong, .question = 2, .field = F::kQuestion, .length = 91},
        {.kind = FaultKind::kTooLong, .question = 3, .field = F::kWrong2, .length = 29}}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares the whole list, so order counts and an extra fault fails. Members left out of an
    // expected fault keep their defaults, which means a detail set where it does not belong fails
    // as well.
    EXPECT_EQ(content::CheckCategory(c.make()), c.faults);
  }
}

struct FileCase {
  const char* name;
  std::string count_text;
  int questions;  // complete records 1..questions, as a reader keeps them
  int lines;      // lines after the count line
  std::vector<CategoryFault> faults;
};

// A question takes five lines, so 33 lines make 6 groups with 3 left over. The count must match
// the groups: "60" with 300 lines is too many but no mismatch, while "5 " reads as 0 and disagrees
// with its 5 groups. A blank before the digit is accepted, one after it is not.
TEST(ContentCheck, CountLineAgainstTheFile) {
  const std::vector<FileCase> cases = {
      {"as the editor writes it", " 7", 7, 35, {}},
      {"the digit alone reads the same", "7", 7, 35, {}},
      {"count 7, six groups",
       " 7",
       6,
       30,
       {{.kind = FaultKind::kCountMismatch, .count = 7, .groups = 6}}},
      {"more groups than the count",
       " 5",
       5,
       40,
       {{.kind = FaultKind::kCountMismatch, .count = 5, .groups = 8}}},
      {"the file ends inside a question",
       " 7",
       7,
       33,
       {{.kind = FaultKind::kCountMismatch, .count = 7, .groups = 6, .extra_lines = 3}}},
      {"a count that is no number reads as 0",
       "5 ",
       0,
       25,
       {{.kind = FaultKind::kTooFew, .count = 0},
        {.kind = FaultKind::kCountMismatch, .count = 0, .groups = 5}}},
      {"above the capacity", "60", 50, 300, {{.kind = FaultKind::kTooMany, .count = 60}}},
      {"too few questions, counted right", " 4", 4, 20, {{.kind = FaultKind::kTooFew, .count = 4}}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    CategoryRecord category = Filled(c.questions);
    // Replaces the count that Filled wrote, so that count line, records and number of lines can
    // disagree as they do in a damaged file.
    category.count_text = c.count_text;
    EXPECT_EQ(content::CheckCategoryFile(category, c.lines), c.faults);
  }
}

}  // namespace
