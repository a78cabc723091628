// The parsers of the category list and category files: what a tool reports of a disk is what the
// programs' own readers make of the same bytes, and the details tell what those readers cut.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "content/category_files.h"
#include "content/file_names.h"
#include "content/records.h"
#include "platform/files.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using testing_support::WriteFile;

// Drive Q is a scratch folder of this run.
class CategoryParse : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(disk_);
    // A failed mapping stops the test here, since the Q: names below would otherwise not lead to
    // this folder.
    ASSERT_TRUE(platform::MapDrive('Q', disk_));
  }
  void TearDown() override { platform::MapDrive('Q', {}); }

  testing_support::ScratchDir scratch_;
  // Built from scratch_, so it must be declared after it: members are initialised in the order of
  // their declaration.
  fs::path disk_ = scratch_ / "disk";
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The five lines of one question in file order: the question, the right answer, three wrong ones.
// The number makes each line distinct, so a reader that slips by a line is noticed.
std::vector<std::string> Group(int i) {
  const std::string n = std::to_string(i);
  return {"Question " + n, "Right " + n, "W1 " + n, "W2 " + n, "W3 " + n};
}

// The count line need not agree with the number of groups, and the text in after is added without
// a line end, so that a case can stop in the middle of a line.
std::string CategoryText(const std::string& count, int groups, const std::string& after = "") {
  std::vector<std::string> lines = {count};
  for (int i = 1; i <= groups; ++i) {
    for (const std::string& line : Group(i)) lines.push_back(line);
  }
  return Lines(lines) + after;
}

// The count line is expected uncut, "100" and not "10". The number of lines covers what the file
// holds, also past the questions that are loaded: seven groups under a count of 5 give 35.
struct FileCase {
  const char* name;
  std::string bytes;
  std::string count_line;
  int lines_after_count;
};

TEST_F(CategoryParse, AFileParsesAsTheEditorLoadsItWithWhatItCuts) {
  const std::string long_question(200, 'q');
  const std::string long_answer(40, 'a');
  const std::string over_long = Lines({" 1", long_question, long_answer, "b", "c", "d"});
  // A last line without a line end counts: five groups, "Sixth?" and "Yes" make 25 + 2 = 27.
  // Ctrl-Z cuts its line but that line still counts, and what follows does not: two groups and
  // "Q3" make 11.
  const std::vector<FileCase> cases = {
      {"count and groups agree", CategoryText(" 5", 5), " 5", 25},
      {"more groups than the count", CategoryText(" 5", 7), " 5", 35},
      {"fewer groups than the count", CategoryText(" 7", 6), " 7", 30},
      {"a file that ends inside a question", CategoryText(" 6", 5, "Sixth?\r\nYes"), " 6", 27},
      {"a count line longer than its field", CategoryText("100", 12), "100", 60},
      {"a count above the capacity", CategoryText("60", 55), "60", 275},
      {"no count", CategoryText("x", 3), "x", 15},
      {"an empty file", "", "", 0},
      {"Ctrl-Z ends the file",
       CategoryText(" 5", 2,
                    "Q3\x1A"
                    "lost\r\nA\r\n"),
       " 5", 11},
      {"lone line feeds belong to the text", " 1\r\nQ\nstill Q\r\nA\r\nB\r\nC\r\nD\r\n", " 1", 5},
      {"over-long texts", over_long, " 1", 5},
      {"trailing empty lines count as lines", CategoryText(" 5", 5, "\r\n\r\n"), " 5", 27},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(disk_ / "Cat1.trv", c.bytes);
    // The editor's loader sets the standard: it reads the same bytes from the disk, and the parser
    // must arrive at an equal record.
    content::CategoryRecord loaded;
    content::LoadCategory("Q:Cat1.trv", loaded);

    const content::CategoryFileDetails parsed = content::ParseCategoryFile(c.bytes);
    EXPECT_EQ(parsed.category, loaded);
    EXPECT_EQ(parsed.count_line, c.count_line);
    EXPECT_EQ(parsed.lines_after_count, c.lines_after_count);
    // The whole texts are the loaded ones where nothing was cut, and as long as their lines
    // where something was; beyond the count nothing is kept.
    EXPECT_EQ(parsed.whole.count_text, loaded.count_text);
    for (std::size_t q = 0; q < loaded.questions.size(); ++q) {
      const content::QuestionRecord& cut = loaded.questions[q];
      const content::QuestionRecord& whole = parsed.whole.questions[q];
      EXPECT_TRUE(whole.question.starts_with(cut.question)) << "question " << q + 1;
      // A whole text differs from the loaded one exactly when it is longer than the field. A
      // difference at a shorter length would mean that the parser changed the text instead of
      // keeping it.
      EXPECT_EQ(whole.question.size() > content::kQuestionMax, whole.question != cut.question);
      for (std::size_t a = 0; a < cut.answers.size(); ++a) {
        EXPECT_TRUE(whole.answers[a].starts_with(cut.answers[a])) << "question " << q + 1;
        EXPECT_EQ(whole.answers[a].size() > content::kAnswerMax,
                  whole.answers[a] != cut.answers[a]);
      }
    }
  }
  const content::CategoryFileDetails over = content::ParseCategoryFile(over_long);
  EXPECT_EQ(over.whole.questions[0].question, long_question);
  EXPECT_EQ(over.whole.questions[0].answers[0], long_answer);
}

TEST(CategoryParseBytes, ALineLongerThanAnyTextIsKeptToTheWholeLineLimit) {
  // Two limits apply to the same line: the loaded text stops at kQuestionMax, the whole text at
  // kWholeLineMax. The ten characters beyond are skipped up to the line end, so "a" and "b" still
  // land in the first two answers.
  const std::string bytes = Lines({" 1", std::string(content::kWholeLineMax + 10, 'x'), "a", "b"});
  const content::CategoryFileDetails parsed = content::ParseCategoryFile(bytes);
  EXPECT_EQ(parsed.category.questions[0].question, std::string(content::kQuestionMax, 'x'));
  EXPECT_EQ(parsed.whole.questions[0].question.size(), content::kWholeLineMax);
  EXPECT_EQ(parsed.whole.questions[0].answers[1], "b");
  EXPECT_EQ(parsed.lines_after_count, 3);
}

TEST_F(CategoryParse, AListParsesAsTheProgramsReadItWithEachLinesLength) {
  struct ListCase {
    const char* name;
    std::string bytes;
    // The lengths are those of the lines before a name is cut to its slot, so the 20-character
    // name gives 20. Slots without a line give 0, and a seventh line has no entry.
    std::array<std::size_t, content::kCategorySlots> lengths;
  };
  const std::vector<ListCase> cases = {
      {"six names", Lines({"One", "Two", "", "Four", "Five", "Six"}), {3, 3, 0, 4, 4, 3}},
      {"a name longer than a slot", Lines({"A 20-character name!", "Two"}), {20, 3, 0, 0, 0, 0}},
      {"blanks are a name", Lines({"  ", "", "x"}), {2, 0, 1, 0, 0, 0}},
      {"more than six lines", Lines({"1", "2", "3", "4", "5", "6", "seven"}), {1, 1, 1, 1, 1, 1}},
      {"Ctrl-Z after two", "One\r\nTwo\r\n\x1AThree\r\n", {3, 3, 0, 0, 0, 0}},
      {"an empty file", "", {0, 0, 0, 0, 0, 0}},
  };
  // ReadCategoryList reads the disk name as well and ends the program when that file is missing,
  // so it has to be there before the first case.
  WriteFile(disk_ / "DISKNAME.TRV", "Quiz\r\n");
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(disk_ / "CATEGORY.TRV", c.bytes);
    content::CategoryList read;
    std::string disk_name;
    ASSERT_EQ(content::ReadCategoryList("Q", read, disk_name), platform::dos::kOk);

    const content::CategoryListDetails parsed = content::ParseCategoryListDetails(c.bytes);
    EXPECT_EQ(parsed.list, read);
    EXPECT_EQ(content::ParseCategoryList(c.bytes), read);
    EXPECT_EQ(parsed.line_lengths, c.lengths);
  }
}

// The programs tell the program disk by its marker, opened as they open their files: a marker
// that cannot be opened for writing, or is no file, marks nothing.
TEST_F(CategoryParse, TheProgramDiskIsTheDriveThatHoldsItsMarker) {
  const fs::path marker = disk_ / std::string(platform::kProgramDiskMarker);
  EXPECT_FALSE(content::IsProgramDisk("Q"));
  WriteFile(marker, "marker");
  EXPECT_TRUE(content::IsProgramDisk("Q"));
  EXPECT_TRUE(content::IsProgramDisk("q"));
  EXPECT_FALSE(content::IsProgramDisk(":"));
  // The drive is still known after the marker is renamed, so TRIVIA.EXE marks the program disk
  // too.
  fs::rename(marker, disk_ / "TRIVIA.EXE");
  EXPECT_TRUE(content::IsProgramDisk("Q"));
  fs::permissions(disk_ / "TRIVIA.EXE", fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_FALSE(content::IsProgramDisk("Q"));
  fs::remove(disk_ / "TRIVIA.EXE");
  // TRIVIA.EXE is gone by now, so the answer depends on this folder alone, which bears the
  // marker's name without being a file.
  fs::create_directory(marker);
  EXPECT_FALSE(content::IsProgramDisk("Q"));
}

}  // namespace
