// The data disk files: text conventions, count text, category list, disk name, category files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/category_files.h"
#include "content/datadisk.h"
#include "content/file_names.h"
#include "content/records.h"
#include "content/text_file.h"
#include "platform/files.h"
#include "platform/program.h"
#include "tests/support/headless_session.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using testing_support::ExitCodeOf;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Runs a test inside a scratch folder as the working directory (the program disk), with drive
// B mapped to a folder of its own.
class ContentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old working directory has to be noted before the change, as TearDown returns to it. From
    // here on a name without a drive means a file in the scratch folder.
    old_cwd_ = fs::current_path();
    fs::current_path(scratch_.path());
    fs::create_directory(drive_b_);
    ::setenv("TRIVIA_DRIVE_B", drive_b_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TRIVIA_DRIVE_B");
    // The working directory belongs to the whole process, so a later test would start in this
    // scratch folder if it were not set back.
    fs::current_path(old_cwd_);
  }

  testing_support::ScratchDir scratch_;
  // This is just the path, derived from scratch_ and therefore declared after it. SetUp creates
  // the folder itself.
  fs::path drive_b_ = scratch_ / "drive-b";
  fs::path old_cwd_;
};

std::vector<std::string> ReadFields(std::string_view bytes, std::size_t max, int count) {
  content::TextReader reader(bytes);
  std::vector<std::string> out;
  // Reads on without asking for the end, so that a case can also state what reads past the end
  // give.
  for (int i = 0; i < count; ++i) out.push_back(reader.ReadField(max));
  return out;
}

// ---------------------------------------------------------------------------------------------
// Text conventions

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::size_t max;
  std::vector<std::string> fields;  // what successive reads give
};

TEST(TextReader, LineConventions) {
  // A CR ends a line and takes along an LF directly behind it, so CR CR LF is two line ends with
  // an empty line between. An LF without a CR before it is text. Some literals are broken after
  // \x1A because a hex escape goes on over following hex digits: "\x1Aef" would be a single
  // escape. The string with \x00 is given its length, 6, as it would otherwise end at that byte.
  const std::vector<ReaderCase> cases = {
      {"crlf lines, then empty past the end", "abc\r\ndef\r\n", 255, {"abc", "def", "", ""}},
      {"lone LF is a character", "ab\ncd\r\nef\r\n", 255, {"ab\ncd", "ef", ""}},
      {"lone CR ends a line", "ab\rcd\r\n", 255, {"ab", "cd", ""}},
      {"CR CR LF is an empty line", "ab\r\r\ncd\r\n", 255, {"ab", "", "cd"}},
      {"LF CR LF", "\n\r\nx", 255, {"\n", "x"}},
      {"no line end at the physical end", "abc", 255, {"abc", ""}},
      {"empty file", "", 255, {"", "", ""}},
      {"Ctrl-Z in a line ends the file",
       "ab\r\ncd\x1A"
       "ef\r\ngh\r\n",
       255,
       {"ab", "cd", "", ""}},
      {"Ctrl-Z at a line start",
       "ab\r\n\x1A"
       "cd\r\n",
       255,
       {"ab", "", ""}},
      {"long line cut, next line intact",
       "ABCDEFGHIJKLMNOPQRST\r\nnext\r\n",
       12,
       {"ABCDEFGHIJKL", "next", ""}},
      {"cut exactly at the maximum", "ABCDEFGHIJKL\r\nx\r\n", 12, {"ABCDEFGHIJKL", "x"}},
      {"Ctrl-Z in the skipped rest",
       "ABCDEFGHIJKLMN\x1A"
       "OP\r\nx\r\n",
       12,
       {"ABCDEFGHIJKL", ""}},
      {"bytes kept unchanged",
       std::string("\x00\xFF\x7F\t \x80", 6) + "\r\n",
       255,
       {std::string("\x00\xFF\x7F\t \x80", 6)}},
      {"blanks kept", "  a  \r\n", 255, {"  a  "}},
      {"max 0 skips lines", "abc\r\ndef\r\n", 0, {"", "", ""}},
  };
  for (const ReaderCase& c : cases) {
    // The number of expected fields sets the number of reads, so a trailing "" in a case is a read
    // of its own.
    EXPECT_EQ(ReadFields(c.bytes, c.max, static_cast<int>(c.fields.size())), c.fields) << c.name;
  }
}

TEST_F(ContentFiles, ReaderStreamsLinesLongerThanItsBuffer) {
  // Line ends placed around the reader's chunk boundaries, and a line of a megabyte.
  std::string bytes;
  // The first line and its CR LF fill 4096 bytes exactly. The second starts at offset 4096 and has
  // 4095 characters, so its CR lies at 8191 and its LF at 8192, on either side of a boundary.
  for (std::size_t len : {4094u, 4095u, 4096u, 4097u, 8191u, 1u << 20}) {
    bytes += std::string(len, 'x') + "\r\n";
  }
  bytes += "last\r\n";
  WriteFile(scratch_ / "LONG.TXT", bytes);
  platform::DosFile file;
  ASSERT_EQ(file.OpenRead("LONG.TXT"), platform::dos::kOk);
  content::TextReader reader(file);
  // Each read keeps 12 characters and must skip the rest of its line through as many chunks as it
  // takes. A lost line end would put the reads out of step and "last" would not come seventh.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(reader.ReadField(12), "xxxxxxxxxxxx") << i;
  EXPECT_EQ(reader.ReadField(12), "last");
  // The end is known as soon as the last line has been read, without a further read that comes
  // back empty.
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadField(12), "");
}

TEST_F(ContentFiles, ReaderSplitsCrLfAcrossChunks) {
  // CR as the last byte of the first chunk, its LF the first of the next.
  std::string bytes = std::string(4095, 'a') + "\r\nsecond\r\n";
  WriteFile(scratch_ / "SPLIT.TXT", bytes);
  platform::DosFile file;
  ASSERT_EQ(file.OpenRead("SPLIT.TXT"), platform::dos::kOk);
  content::TextReader reader(file);
  // The maximum is above the length of the line, so the size shows that nothing was lost or added
  // at the chunk boundary.
  EXPECT_EQ(reader.ReadField(5000).size(), 4095u);
  // If the LF were not joined to the CR of the chunk before, it would count as text and this field
  // would be "\nsecond".
  EXPECT_EQ(reader.ReadField(255), "second");
}

// ---------------------------------------------------------------------------------------------
// Question count text

TEST(QuestionCount, ConvertsTheFirstTwoCharacters) {
  // A blank may stand before the digit but not after it: " 5" is 5, "5 " is 0. What follows the
  // second character is ignored, so "100" is 10. Values above 50 become 50, and signs, tabs and
  // letters give 0.
  const std::vector<std::pair<std::string, int>> cases = {
      {"5", 5},    {" 5", 5},  {"12", 12}, {"50", 50}, {"07", 7},  {"0", 0},    {"", 0},
      {" ", 0},    {"  ", 0},  {"5 ", 0},  {"A", 0},   {"5x", 0},  {"-5", 0},   {"+5", 0},
      {"100", 10}, {"51", 50}, {"99", 50}, {" 0", 0},  {"\t5", 0}, {"\xB9", 0},
  };
  for (const auto& [text, n] : cases)
    EXPECT_EQ(content::QuestionCount(text), n) << '"' << text << '"';
}

TEST(QuestionCount, TextIsRightAlignedInTwo) {
  EXPECT_EQ(content::QuestionCountText(5), " 5");
  EXPECT_EQ(content::QuestionCountText(9), " 9");
  EXPECT_EQ(content::QuestionCountText(10), "10");
  EXPECT_EQ(content::QuestionCountText(50), "50");
  EXPECT_EQ(content::QuestionCountText(0), " 0");
  // Values outside the range are brought to its nearer end instead of being written with a sign or
  // a third digit.
  EXPECT_EQ(content::QuestionCountText(-3), " 0");
  EXPECT_EQ(content::QuestionCountText(120), "50");
  // Text and number must agree over the whole range, because the count text a save writes is what
  // a later load converts.
  for (int n = 0; n <= content::kCategoryCapacity; ++n) {
    EXPECT_EQ(content::QuestionCount(content::QuestionCountText(n)), n);
  }
}

// ---------------------------------------------------------------------------------------------
// Category files

content::QuestionRecord MakeQuestion(int i) {
  content::QuestionRecord q;
  const std::string n = std::to_string(i);
  // The two runs and "Question " take 30 + 30 + 9 = 69 characters, and the blanks fill the rest:
  // for "12" that is 90 - 69 - 2 = 19. The question is exactly 90 long and so comes back from a
  // file uncut and equal.
  q.question = std::string(30, 'a') + std::string(30, 'b') + "Question " + n +
               std::string(90 - 69 - n.size(), ' ');
  q.answers = {"right " + n, "wrong1 " + n, "wrong2 " + n, "wrong3 " + n};
  return q;
}

content::CategoryRecord MakeCategory(int n) {
  content::CategoryRecord c;
  // Index 0 holds question 1. Questions from n on stay empty, and n must not exceed the capacity
  // of the record.
  for (int i = 0; i < n; ++i) c.questions[static_cast<std::size_t>(i)] = MakeQuestion(i + 1);
  c.count_text = content::QuestionCountText(n);
  return c;
}

std::string GroupLines(int i) {
  // The lines are taken from MakeQuestion, so a file built from them and a record built by
  // MakeCategory can be compared directly.
  const content::QuestionRecord q = MakeQuestion(i);
  std::string s = q.question + "\r\n";
  for (const std::string& a : q.answers) s += a + "\r\n";
  return s;
}

std::string CategoryFileBytes(const std::string& count_line, int groups) {
  // The count line is taken as given and need not match groups, which lets a test write a file
  // whose count is wrong.
  std::string s = count_line + "\r\n";
  for (int i = 1; i <= groups; ++i) s += GroupLines(i);
  return s;
}

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The search resumes two characters further on, behind the CR LF just found. A lone CR or LF
  // does not split a line.
  for (std::size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2) {
    lines.push_back(bytes.substr(start, at - start));
  }
  // Text left behind the last CR LF is not returned as a line but reported here: for "a\r\nb"
  // start is 3 and the size 4.
  EXPECT_EQ(start, bytes.size()) << "the last line must end with CR LF";
  return lines;
}

TEST_F(ContentFiles, SaveWritesCountAndFiveLinesPerQuestion) {
  // A file has one count line and five lines for each question: 12 questions give 1 + 5 * 12 = 61
  // lines.
  struct Case {
    int n;
    const char* first_line;
    std::size_t lines;
  };
  for (const Case& c :
       {Case{12, "12", 61}, Case{5, " 5", 26}, Case{50, "50", 251}, Case{9, " 9", 46}}) {
    const content::CategoryRecord category = MakeCategory(c.n);
    content::SaveCategory("B:Cat3.trv", category);
    const std::string bytes = ReadFile(drive_b_ / "Cat3.trv");
    EXPECT_EQ(bytes, CategoryFileBytes(c.first_line, c.n)) << c.n;
    const std::vector<std::string> lines = SplitCrLf(bytes);
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines[0], c.first_line);

    content::CategoryRecord back;
    // The name is in capitals here while the save used "Cat3.trv", so the load also has to find
    // the file without regard to case.
    content::LoadCategory("B:CAT3.TRV", back);
    EXPECT_EQ(back, category) << c.n;
  }
}

TEST_F(ContentFiles, SaveWritesTextsAsHeldUpToTheirMaximum) {
  content::CategoryRecord category = MakeCategory(5);
  category.questions[0].question = "  short, with blanks  ";
  category.questions[1].question = std::string(100, 'q');
  category.questions[2].answers[3] = std::string(40, 'w');
  category.questions[3].answers[1] = "";
  content::SaveCategory("Cat1.trv", category);
  const std::vector<std::string> lines = SplitCrLf(ReadFile(scratch_ / "Cat1.trv"));
  ASSERT_EQ(lines.size(), 26u);
  // A short question is written without padding, and its own blanks at both ends are kept.
  EXPECT_EQ(lines[1], "  short, with blanks  ");
  EXPECT_EQ(lines[6], std::string(90, 'q'));
  EXPECT_EQ(lines[15], std::string(28, 'w'));
  // An empty answer still takes a line. Without it the later lines would move up and be read into
  // the wrong fields.
  EXPECT_EQ(lines[18], "");
}

TEST_F(ContentFiles, SaveWritesTheCountTextAsHeld) {
  // The count text in memory is written as it is; its converted value decides the groups.
  struct Case {
    const char* count_text;
    std::size_t lines;
  };
  // All fifty questions are filled, so the number of lines depends on the count text alone: "7"
  // gives 1 + 5 * 7 = 36 lines, "x" converts to 0 and leaves the count line, and "99" writes fifty
  // groups under a line that still says 99.
  const content::CategoryRecord full = MakeCategory(50);
  for (const Case& c : {Case{"0", 1}, Case{"7", 36}, Case{"x", 1}, Case{"99", 251}}) {
    content::CategoryRecord category = full;
    category.count_text = c.count_text;
    content::SaveCategory("Cat2.trv", category);
    const std::vector<std::string> lines = SplitCrLf(ReadFile(scratch_ / "Cat2.trv"));
    ASSERT_EQ(lines.size(), c.lines) << c.count_text;
    EXPECT_EQ(lines[0], c.count_text);
  }
}

TEST_F(ContentFiles, CountLineDecidesHowManyQuestionsAreRead) {
  struct Case {
    const char* name;
    std::string count_line;
    int groups_in_file;
    int expect_read;
  };
  const std::vector<Case> cases = {
      {"digit alone", "5", 12, 5},
      {"blank and digit", " 5", 12, 5},
      {"digit and blank", "5 ", 12, 0},
      {"empty", "", 12, 0},
      {"blank", " ", 12, 0},
      {"letter", "A", 12, 0},
      {"zero", "0", 12, 0},
      {"three digits take two", "100", 12, 10},
      {"negative", "-5", 12, 0},
      {"above the capacity reads the first 50", "99", 60, 50},
      {"twelve", "12", 12, 12},
  };
  for (const Case& c : cases) {
    WriteFile(scratch_ / "Cat4.trv", CategoryFileBytes(c.count_line, c.groups_in_file));
    // The record starts full, so a question that the load neither reads nor empties would show up
    // below.
    content::CategoryRecord category = MakeCategory(50);
    content::LoadCategory("Cat4.trv", category);
    // The count field holds two characters, so a line "100" is kept as "10", which is also the
    // number of questions then read.
    EXPECT_EQ(category.count_text, c.count_line.substr(0, 2)) << c.name;
    for (int i = 0; i < content::kCategoryCapacity; ++i) {
      const content::QuestionRecord& q = category.questions[static_cast<std::size_t>(i)];
      if (i < c.expect_read) {
        EXPECT_EQ(q, MakeQuestion(i + 1)) << c.name << " question " << i + 1;
      } else {
        EXPECT_TRUE(q.IsEmpty()) << c.name << " question " << i + 1;
      }
    }
  }
}

TEST_F(ContentFiles, ShortFileGivesEmptyFields) {
  // Count 7, six groups, and a seventh group cut off after its question.
  WriteFile(scratch_ / "Cat1.trv", CategoryFileBytes("7", 6));
  content::CategoryRecord category;
  content::LoadCategory("Cat1.trv", category);
  EXPECT_EQ(category.questions[5], MakeQuestion(6));
  // The count promises a seventh question, but reads past the end of the file give empty texts, so
  // the record stays empty and the load does not fail.
  EXPECT_TRUE(category.questions[6].IsEmpty());

  // The last line has no line end and is still taken as the answer "Yes". The three answers after
  // it are past the end.
  WriteFile(scratch_ / "Cat1.trv", CategoryFileBytes("7", 6) + "Seventh?\r\nYes");
  content::LoadCategory("Cat1.trv", category);
  EXPECT_EQ(category.questions[6].question, "Seventh?");
  EXPECT_EQ(category.questions[6].answers[0], "Yes");
  EXPECT_EQ(category.questions[6].answers[1], "");
}

TEST_F(ContentFiles, OverlongLinesAreCutAndSkipped) {
  std::string bytes = " 2\r\n";
  // Both lines are far longer than their fields, the first also longer than one chunk. Their rests
  // have to be skipped: otherwise they would be read as the next answers, and "w3" would not be
  // the last one.
  bytes += std::string(5000, 'Q') + "\r\n" + std::string(300, 'R') + "\r\nw1\r\nw2\r\nw3\r\n";
  bytes += "second\r\nright\r\nw1\r\nw2\r\nw3\r\n";
  WriteFile(scratch_ / "Cat5.trv", bytes);
  content::CategoryRecord category;
  content::LoadCategory("Cat5.trv", category);
  EXPECT_EQ(category.questions[0].question, std::string(90, 'Q'));
  EXPECT_EQ(category.questions[0].answers[0], std::string(28, 'R'));
  EXPECT_EQ(category.questions[0].answers[3], "w3");
  EXPECT_EQ(category.questions[1].question, "second");
}

TEST_F(ContentFiles, CtrlZAndLoneLineFeedsInACategoryFile) {
  WriteFile(scratch_ / "Cat1.trv",
            " 2\r\nQ1\nstill Q1\r\nA\r\nB\r\nC\r\nD\r\nQ2\r\nA2\x1Alost\r\nB2\r\n");
  content::CategoryRecord category;
  content::LoadCategory("Cat1.trv", category);
  EXPECT_EQ(category.questions[0].question, "Q1\nstill Q1");
  EXPECT_EQ(category.questions[0].answers[3], "D");
  EXPECT_EQ(category.questions[1].question, "Q2");
  EXPECT_EQ(category.questions[1].answers[0], "A2");
  EXPECT_EQ(category.questions[1].answers[1], "");
}

TEST_F(ContentFiles, BinaryFileReadsWithoutHarm) {
  std::string bytes;
  // The bytes come from a formula, so each run sees the same ones. The largest product, 69999 *
  // 7919, is about 554 million and fits an int.
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>((i * 7919 + i / 3) & 0xFF);
  // A valid count line replaces the first four bytes, so that the reader goes on to try all fifty
  // questions instead of stopping at a count of 0.
  bytes.replace(0, 4, "50\r\n");
  WriteFile(scratch_ / "Cat6.trv", bytes);
  content::CategoryRecord category;
  content::LoadCategory("Cat6.trv", category);
  EXPECT_EQ(category.count_text, "50");
  // What the texts hold is arbitrary; the rule that must hold for such input is that no field
  // exceeds its maximum.
  for (const content::QuestionRecord& q : category.questions) {
    EXPECT_LE(q.question.size(), content::kQuestionMax);
    for (const std::string& a : q.answers) EXPECT_LE(a.size(), content::kAnswerMax);
  }
}

// The question groups a category file really holds, whatever its count line says, so that the
// editor can tell of questions a load leaves behind.
TEST_F(ContentFiles, QuestionGroupsHeldCountsWhatTheFileHolds) {
  // Gives groups without a count line, so that each case can put its own in front.
  const auto groups = [](int n, int from = 1) {
    std::string text;
    for (int i = from; i < from + n; ++i) {
      text += "Question " + std::to_string(i) + "\r\nA\r\nB\r\nC\r\nD\r\n";
    }
    return text;
  };
  struct Case {
    const char* name;
    std::string bytes;
    int held;
  };
  // The number comes from the lines, not from the count: 60 groups are 60, although a load stops
  // at 50. A group begins with text in one of its fields as a reader would cut them, so an "x"
  // behind 90 blanks counts for nothing, while an "x" in the fifth line after four empty ones
  // makes a group.
  const std::vector<Case> cases = {
      {"as the count says", " 5\r\n" + groups(5), 5},
      {"more than the count says", " 5\r\n" + groups(7), 7},
      {"more than 50", "60\r\n" + groups(60), 60},
      {"fewer than the count says", " 5\r\n" + groups(3), 3},
      {"an empty file", "", 0},
      {"a bad count line", "ab\r\n" + groups(2), 2},
      {"trailing empty and blank lines count for nothing", " 5\r\n" + groups(5) + "\r\n   \r\n\r\n",
       5},
      {"a stray line after the last group is a group begun", " 5\r\n" + groups(5) + "junk\r\n", 6},
      {"a group of which only its last answer holds text",
       " 5\r\n" + groups(5) + "\r\n\r\n\r\n\r\nx\r\n", 6},
      {"what lies past a field's maximum is nothing a reader takes",
       " 5\r\n" + groups(5) + std::string(90, ' ') + "x\r\n" + std::string(28, ' ') + "y\r\n", 5},
      {"Ctrl-Z ends the text", " 5\r\n" + groups(5) + "\x1A" + groups(2), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content::TextReader reader(c.bytes);
    EXPECT_EQ(content::QuestionGroupsHeld(reader), c.held);
  }
  // A file that goes on and on counts as the most there is.
  std::string endless = "50\r\n";
  // The loop includes its bound and so writes one group more than the limit, which shows that the
  // counting stops there.
  for (int i = 0; i <= content::kMostGroupsCounted; ++i) endless += "q\r\na\r\nb\r\nc\r\nd\r\n";
  content::TextReader reader(endless);
  EXPECT_EQ(content::QuestionGroupsHeld(reader), content::kMostGroupsCounted);

  WriteFile("Cat1.trv", " 5\r\n" + groups(7));
  EXPECT_EQ(content::QuestionGroupsInFile("Cat1.trv"), 7);
  // For a missing file there is no number to return: the call ends the program with code 2, as a
  // load does.
  EXPECT_EQ(ExitCodeOf([] { content::QuestionGroupsInFile("Cat2.trv"); }), 2);
}

TEST_F(ContentFiles, GameReadKeepsRecordsBeyondTheCount) {
  WriteFile(scratch_ / "Cat1.trv", CategoryFileBytes(" 3", 3));
  content::CategoryRecord board = MakeCategory(50);
  // Question 1 already equals what the file holds. It is emptied first, so that the check below
  // proves it was read.
  board.questions[0] = content::QuestionRecord{};
  content::ReadCategoryFile("Cat1.trv", board);
  EXPECT_EQ(board.count_text, " 3");
  EXPECT_EQ(board.questions[0], MakeQuestion(1));
  EXPECT_EQ(board.questions[3], MakeQuestion(4));  // left as it was
  EXPECT_EQ(board.questions[49], MakeQuestion(50));

  content::CategoryRecord editor = MakeCategory(50);
  // The same file through LoadCategory: the questions beyond the count are emptied here, where
  // ReadCategoryFile left them standing.
  content::LoadCategory("Cat1.trv", editor);
  EXPECT_TRUE(editor.questions[3].IsEmpty());
}

TEST_F(ContentFiles, MissingOrUnreadableCategoryFileEndsTheProgram) {
  content::CategoryRecord category;
  EXPECT_EQ(ExitCodeOf([&] { content::LoadCategory("Cat3.trv", category); }), 2);
  EXPECT_EQ(ExitCodeOf([&] { content::ReadCategoryFile("B:Cat3.trv", category); }), 2);
  // A folder bearing the file's name exists but cannot be opened as a file, which gives code 5 and
  // not the 2 of a missing file.
  fs::create_directory(scratch_ / "Cat4.trv");
  EXPECT_EQ(ExitCodeOf([&] { content::LoadCategory("Cat4.trv", category); }), 5);
}

TEST_F(ContentFiles, SaveOnAWriteProtectedDiskEndsTheProgramAndKeepsTheOldFile) {
  WriteFile(drive_b_ / "Cat1.trv", "old");
  // Write permission is taken from the folder, not from Cat1.trv. The save has to be refused all
  // the same and must not have touched the old file.
  fs::permissions(drive_b_,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(ExitCodeOf([&] { content::SaveCategory("B:Cat1.trv", MakeCategory(5)); }), 5);
  // The owner's write permission is needed again before entries in this folder can be removed.
  fs::permissions(drive_b_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadFile(drive_b_ / "Cat1.trv"), "old");
}

TEST_F(ContentFiles, AReadThatFailsIsReportedWithItsNumber) {
  // Each file opens, but the read named fails with an I/O error, as a disk that cannot be read
  // does: the nth read from the start of the case (the disk name's after the list's bytes and
  // its end). The reads seen tell that the failing one was of the file meant.
  WriteFile(scratch_ / "Cat2.trv", " 5\r\nQuestion\r\n");
  WriteFile(scratch_ / "CATEGORY.TRV", "One\r\n");
  WriteFile(scratch_ / "datadisk", "A\r\n");
  WriteFile(drive_b_ / "CATEGORY.TRV", "One\r\n");
  WriteFile(drive_b_ / "DISKNAME.TRV", "Quiz\r\n");
  content::CategoryRecord category;
  content::CategoryList list;
  std::string disk_name;
  // Starts with a text, so that the check after the loop can tell that a failed read empties the
  // line.
  std::string line = "stale";
  struct Case {
    const char* name;
    const char* fault;
    fs::path failing;
    std::function<int()> code;  // the exit code, or the result where the caller decides
  };
  const Case cases[] = {
      {"game's category read ends the program", "read:1:EIO", scratch_ / "Cat2.trv",
       [&] { return ExitCodeOf([&] { content::ReadCategoryFile("Cat2.trv", category); }); }},
      {"editor's category load ends the program", "read:1:EIO", scratch_ / "Cat2.trv",
       [&] { return ExitCodeOf([&] { content::LoadCategory("Cat2.trv", category); }); }},
      {"editor's list read ends the program", "read:1:EIO", scratch_ / "CATEGORY.TRV",
       [&] { return ExitCodeOf([&] { (void)content::ReadCategoryList("", list, disk_name); }); }},
      {"disk name read ends the program", "read:3:EIO", drive_b_ / "DISKNAME.TRV",
       [&] { return ExitCodeOf([&] { (void)content::ReadCategoryList("B", list, disk_name); }); }},
      {"game's list read ends the program", "read:1:EIO", scratch_ / "CATEGORY.TRV",
       [&] { return ExitCodeOf([&] { (void)content::ReadGameCategoryList("", list); }); }},
      {"datadisk read returns the number", "read:1:EIO", scratch_ / "datadisk",
       [&] { return content::ReadDataDiskLine(line); }},
  };
  for (const Case& c : cases) {
    // A new vector for each case, so reads of earlier cases do not count. The observer refers to
    // it and is replaced in the next round before anything is read.
    std::vector<fs::path> reads;
    platform::file_test::SetPathObserver([&](platform::file_test::Op op, const fs::path& path) {
      if (op == platform::file_test::Op::kRead) reads.push_back(path);
    });
    // The faults are set after the files are written and anew for each case, just before the call
    // that is to meet them.
    ASSERT_TRUE(platform::file_test::SetFaults(c.fault)) << c.name;
    EXPECT_EQ(c.code(), platform::dos::kDiskReadError) << c.name;
    ASSERT_FALSE(reads.empty()) << c.name;
    // The failing read is the last one seen, because reading stops there. Both paths are brought
    // to one form first, since the same file may be named relative to the working directory or in
    // full.
    EXPECT_EQ(fs::weakly_canonical(reads.back()), fs::weakly_canonical(c.failing)) << c.name;
  }
  // The observer still refers to the vector of the last round, which no longer exists, so it has
  // to go before another file is read.
  platform::file_test::SetPathObserver(nullptr);
  EXPECT_TRUE(platform::file_test::SetFaults(""));
  EXPECT_EQ(line, "");

  // The reader keeps the number and ends the text there.
  platform::DosFile never_opened;
  content::TextReader reader(never_opened);
  EXPECT_EQ(reader.ReadField(255), "");
  EXPECT_TRUE(reader.AtEnd());
  // A failed read looks like the end of the text: an empty field and AtEnd() true. A caller that
  // must tell the two apart has to ask error().
  EXPECT_EQ(reader.error(), platform::dos::kFileNotOpen);
}

// ---------------------------------------------------------------------------------------------
// Category list and disk name

TEST_F(ContentFiles, CategoryListLinesAndLimits) {
  struct Case {
    const char* name;
    std::string bytes;
    content::CategoryList expect;
  };
  // A line's position is its slot, so the empty third line keeps "Four" in slot 4. Names are cut
  // to 12 characters, and lines past the sixth are ignored.
  const std::vector<Case> cases = {
      {"six names",
       "One\r\nTwo\r\n\r\nFour\r\nFive\r\nSix\r\n",
       {{"One", "Two", "", "Four", "Five", "Six"}}},
      {"three lines leave 4 to 6 free",
       "One\r\nTwo\r\nThree\r\n",
       {{"One", "Two", "Three", "", "", ""}}},
      {"a 20-character name is cut to 12",
       "ABCDEFGHIJKLMNOPQRST\r\nTwo\r\n",
       {{"ABCDEFGHIJKL", "Two", "", "", "", ""}}},
      {"more than six lines",
       "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n",
       {{"1", "2", "3", "4", "5", "6"}}},
      {"empty file", "", {}},
      {"Ctrl-Z after two", "One\r\nTwo\r\n\x1AThree\r\n", {{"One", "Two", "", "", "", ""}}},
  };
  for (const Case& c : cases) {
    WriteFile(drive_b_ / "CATEGORY.TRV", c.bytes);
    WriteFile(drive_b_ / "DISKNAME.TRV", "My Disk\r\n");
    content::CategoryList list;
    // The old names show that a read sets all six slots, also those for which the file has no
    // line.
    list.names.fill("stale");
    std::string disk_name;
    EXPECT_EQ(content::ReadCategoryList("B", list, disk_name), 0) << c.name;
    EXPECT_EQ(list, c.expect) << c.name;
    EXPECT_EQ(disk_name, "My Disk") << c.name;

    // Filled again, because the read above has already put the expected names there and a game
    // read that did nothing would pass.
    list.names.fill("stale");
    EXPECT_TRUE(content::ReadGameCategoryList("B", list)) << c.name;
    EXPECT_EQ(list, c.expect) << c.name;
  }
}

TEST_F(ContentFiles, ListNamesMatchWithoutRegardToCase) {
  WriteFile(drive_b_ / "Category.TRV", "Mixed\r\n");
  WriteFile(drive_b_ / "DiskName.TRV", "Named\r\n");
  content::CategoryList list;
  std::string disk_name;
  // The drive letter is in lower case too, while SetUp set up the drive as B.
  EXPECT_EQ(content::ReadCategoryList("b", list, disk_name), 0);
  EXPECT_EQ(list.names[0], "Mixed");
  EXPECT_EQ(disk_name, "Named");
}

TEST_F(ContentFiles, EmptyDriveReadsTheCurrentDirectory) {
  WriteFile(scratch_ / "CATEGORY.TRV", "Here\r\n");
  // The disk name has a limit of its own: of 300 characters 255 are kept, where a category name
  // keeps 12.
  WriteFile(scratch_ / "DISKNAME.TRV", std::string(300, 'n') + "\r\n");
  content::CategoryList list;
  std::string disk_name;
  EXPECT_EQ(content::ReadCategoryList("", list, disk_name), 0);
  EXPECT_EQ(list.names[0], "Here");
  EXPECT_EQ(disk_name, std::string(255, 'n'));
  EXPECT_TRUE(content::ReadGameCategoryList("", list));
}

TEST_F(ContentFiles, MissingListIsReportedAndChangesNothing) {
  content::CategoryList list;
  list.names = {"a", "b", "c", "d", "e", "f"};
  const content::CategoryList before = list;
  std::string disk_name = "kept";
  // A missing list is returned to the caller instead of ending the program, and both the list and
  // the disk name keep what they held.
  EXPECT_EQ(content::ReadCategoryList("B", list, disk_name), platform::dos::kFileNotFound);
  EXPECT_EQ(list, before);
  EXPECT_EQ(disk_name, "kept");
  EXPECT_FALSE(content::ReadGameCategoryList("B", list));
  EXPECT_FALSE(content::ReadGameCategoryList("", list));
  EXPECT_EQ(list, before);

  // Other failures give their own codes: a drive that names nothing, a list that is a folder.
  EXPECT_NE(content::ReadCategoryList(":", list, disk_name), 0);
  // The code differs from that of a missing file, so a caller can tell a disk without a list from
  // a drive that cannot be used.
  EXPECT_NE(content::ReadCategoryList(":", list, disk_name), platform::dos::kFileNotFound);
  fs::create_directory(drive_b_ / "CATEGORY.TRV");
  EXPECT_EQ(content::ReadCategoryList("B", list, disk_name), platform::dos::kAccessDenied);
  EXPECT_EQ(list, before);
}

TEST_F(ContentFiles, MissingDiskNameBesideAListEndsTheProgram) {
  WriteFile(drive_b_ / "CATEGORY.TRV", "One\r\n");
  content::CategoryList list;
  std::string disk_name;
  // Without the list the call returns a code, but once the list is there a missing disk name ends
  // the program with code 2.
  EXPECT_EQ(ExitCodeOf([&] { (void)content::ReadCategoryList("B", list, disk_name); }), 2);
  // The game never reads the disk name.
  EXPECT_TRUE(content::ReadGameCategoryList("B", list));
}

TEST_F(ContentFiles, WriteCategoryListWritesSixLines) {
  content::CategoryList list;
  // Empty names are written as empty lines, so that "History" comes back in slot 3. The name of 15
  // letters is cut to 12 on writing.
  list.names = {"Animals", "", "History", "", std::string(15, 'L'), "Sports"};
  EXPECT_EQ(content::WriteCategoryList("B", list), 0);
  EXPECT_EQ(ReadFile(drive_b_ / "CATEGORY.TRV"),
            "Animals\r\n\r\nHistory\r\n\r\nLLLLLLLLLLLL\r\nSports\r\n");
}

TEST_F(ContentFiles, WriteCategoryListOnAWriteProtectedDiskReportsAndKeepsTheOldFile) {
  WriteFile(drive_b_ / "CATEGORY.TRV", "Old\r\n");
  fs::permissions(drive_b_,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  content::CategoryList list;
  list.names[0] = "New";
  // Unlike SaveCategory, which ends the program on such a disk, this returns the code and leaves
  // the decision to the caller.
  EXPECT_EQ(content::WriteCategoryList("B", list), platform::dos::kAccessDenied);
  fs::permissions(drive_b_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadFile(drive_b_ / "CATEGORY.TRV"), "Old\r\n");
  EXPECT_NE(content::WriteCategoryList(":", list), 0);
}

TEST_F(ContentFiles, PrepareFreshDisk) {
  // A category file from before shows that preparing the disk rewrites the name and the list and
  // leaves the question files alone.
  WriteFile(drive_b_ / "Cat2.trv", "untouched");
  content::CategoryList list;
  // Starts with six names, so that the check below proves that the caller's list is emptied along
  // with the one on the disk.
  list.names = {"a", "b", "c", "d", "e", "f"};
  content::PrepareFreshDisk("B", "Quiz Disk", list);
  EXPECT_EQ(ReadFile(drive_b_ / "DISKNAME.TRV"), "Quiz Disk\r\n");
  EXPECT_EQ(ReadFile(drive_b_ / "CATEGORY.TRV"), "\r\n\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(list, content::CategoryList{});
  EXPECT_EQ(ReadFile(drive_b_ / "Cat2.trv"), "untouched");

  std::string disk_name;
  // A prepared disk can be read at once, as both files that ReadCategoryList needs are there.
  EXPECT_EQ(content::ReadCategoryList("B", list, disk_name), 0);
  EXPECT_EQ(disk_name, "Quiz Disk");
  EXPECT_EQ(list, content::CategoryList{});
}

TEST_F(ContentFiles, ListRoundTripThroughTheFileNames) {
  // Drive B: every name starts with B and a colon.
  EXPECT_EQ(content::CategoryFileName("B", '3'), "B:Cat3.trv");
  // Without a drive there is no colon either, so the name is looked up in the working directory.
  EXPECT_EQ(content::CategoryFileName("", '3'), "Cat3.trv");
  EXPECT_EQ(content::OnDrive("A", content::kCategoryListFile), "A:CATEGORY.TRV");

  content::CategoryList list;
  list.names = {"One", "Two", "Three", "Four", "Five", "Six"};
  ASSERT_EQ(content::WriteCategoryList("B", list), 0);
  // The list writer does not create this file, and reading the list back would end the program
  // without it.
  WriteFile(drive_b_ / "DISKNAME.TRV", "n\r\n");
  content::CategoryList back;
  std::string disk_name;
  EXPECT_EQ(content::ReadCategoryList("B", back, disk_name), 0);
  EXPECT_EQ(back, list);
}

TEST(CategoryRecord, ClearAndCount) {
  content::CategoryRecord c = MakeCategory(7);
  // Question 21 was empty until now, and a single blank in one answer is enough to count it: 7 + 1
  // = 8.
  c.questions[20].answers[2] = " ";  // a blank is not empty
  EXPECT_EQ(content::CountNonEmpty(c), 8);
  content::ClearCategory(c);
  // A cleared record holds "0", not the " 0" that QuestionCountText(0) gives. The comparison with
  // a new record below depends on this text.
  EXPECT_EQ(c.count_text, "0");
  EXPECT_EQ(content::CountNonEmpty(c), 0);
  EXPECT_EQ(c, content::CategoryRecord{});
}

}  // namespace
