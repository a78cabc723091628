// The records the data disk files are loaded into, their field limits, and the question count
// text that heads a category file.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace content {

// Field maximums of the data disk files, in characters (bytes).
inline constexpr std::size_t kDriveTextMax = 255;    // the line of `datadisk`
inline constexpr std::size_t kCategoryNameMax = 12;  // a slot of CATEGORY.TRV
inline constexpr std::size_t kDiskNameMax = 255;     // the line of DISKNAME.TRV
inline constexpr std::size_t kCountTextMax = 2;      // first line of a category file
inline constexpr std::size_t kQuestionMax = 90;      // three display lines of 30
inline constexpr std::size_t kQuestionLineLength = 30;
inline constexpr std::size_t kAnswerMax = 28;

inline constexpr int kCategorySlots = 6;      // slots of a category list, Cat1.trv .. Cat6.trv
inline constexpr int kCategoryCapacity = 50;  // question records of a category
inline constexpr int kAnswersPerQuestion = 4;
inline constexpr int kCorrectAnswer = 0;  // answers[0]; answers[1..3] are wrong answers 1..3
inline constexpr int kLinesPerQuestion = 1 + kAnswersPerQuestion;

// One question: the question text (at most 90 characters) and four answers (at most 28 each),
// the correct one first. File order is the same: question, correct, wrong 1, wrong 2, wrong 3.
struct QuestionRecord {
  std::string question;
  std::array<std::string, kAnswersPerQuestion> answers;

  // All five texts have length 0 (a text of blanks is not empty).
  bool IsEmpty() const;
  bool operator==(const QuestionRecord&) const = default;
};

// A category: its question count text and room for exactly 50 questions. Question number q
// (1..50) is questions[q - 1].
struct CategoryRecord {
  std::string count_text = "0";
  std::array<QuestionRecord, kCategoryCapacity> questions;

  bool operator==(const CategoryRecord&) const = default;
};

// The category names of slots 1 to 6 (names[0] is slot 1); an empty name is a free slot.
struct CategoryList {
  std::array<std::string, kCategorySlots> names;

  bool operator==(const CategoryList&) const = default;
};

// The number of questions a question count text stands for, within the capacity 0..50: leading
// blanks are skipped and the rest must be decimal digits, else the count is 0 (so an empty
// text, a letter, a trailing blank or a sign give 0). Only the first two characters count, as
// the file field holds no more. A count above the capacity (51..99, never written by the editor)
// gives 50: readers take the first 50 questions and ignore the rest of the file, and printing
// stops at the 50th.
int QuestionCount(std::string_view count_text);

// The text a writer puts for n questions: right-aligned in two characters (" 7", "12").
// n is kept within 0..50.
std::string QuestionCountText(int n);

// Sets the count text to "0" and empties all five texts of all 50 questions.
void ClearCategory(CategoryRecord& category);

// The number of records 1..50 that are not empty, as the editor counts its questions.
int CountNonEmpty(const CategoryRecord& category);

}  // namespace content
