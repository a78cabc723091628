// The sample categories on the built program disk, read back through the game's readers, and
// catbuild's refusal of bad sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/category_files.h"
#include "content/file_names.h"
#include "content/records.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::ScratchDir;
using testing_support::WriteFile;

constexpr int kSampleMinQuestions = 30;
constexpr std::size_t kNameMax = 10;  // names as the editor lets a user type them
constexpr std::size_t kRow = content::kQuestionLineLength;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool PlainAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The words of a text: runs of letters and digits, in lower case.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words(1);
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// Two words tied by their beginnings: the shorter, of 4 letters or more, begins the longer.
bool Tied(const std::string& a, const std::string& b) {
  const std::string& shorter = a.size() <= b.size() ? a : b;
  const std::string& longer = a.size() <= b.size() ? b : a;
  return shorter.size() >= 4 && longer.starts_with(shorter);
}

// A word of the question as written that is tied to a word of the right answer and to no word of
// a wrong one points at the right one, whichever of the two begins the other: "the three-point
// line" points at "Three", "lying on the back" at "Backstroke", and "honeybees" at "Honey".
// Returns that word, or an empty text.
std::string WordGivingAwayTheAnswer(const std::string& question, const content::QuestionRecord& q) {
  const auto tied_to = [](const std::string& answer, const std::string& word) {
    const std::vector<std::string> words = Words(answer);
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return Tied(w, word); });
  };
  for (const std::string& word : Words(question)) {
    if (!tied_to(q.answers[0], word)) continue;
    if (std::none_of(q.answers.begin() + 1, q.answers.end(),
                     [&](const std::string& wrong) { return tied_to(wrong, word); })) {
      return word;
    }
  }
  return "";
}

// An answer joining two things ("A butterfly or a moth") covers more ground than single ones and
// stands out among them.
bool JoinsTwoThings(const std::string& answer) {
  const std::vector<std::string> words = Words(answer);
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& w) { return w == "or" || w == "and"; });
}

// The words of a right answer without a leading article, as another question would name it in
// passing: "The blue whale" is named by "what does the blue whale eat".
std::vector<std::string> NamedPart(const std::string& answer) {
  std::vector<std::string> words = Words(answer);
  if (!words.empty() && (words[0] == "a" || words[0] == "an" || words[0] == "the")) {
    words.erase(words.begin());
  }
  return words;
}

// Whether the words hold the part as a run of whole words.
bool HoldsRun(const std::vector<std::string>& words, const std::vector<std::string>& part) {
  return !part.empty() &&
         std::search(words.begin(), words.end(), part.begin(), part.end()) != words.end();
}

// The three display rows of a stored question, blanks trimmed from their ends.
std::vector<std::string> DisplayRows(const std::string& question) {
  std::vector<std::string> rows;
  for (std::size_t r = 0; r < 3; ++r) rows.push_back(TrimRight(question.substr(r * kRow, kRow)));
  return rows;
}

// The rows joined by single blanks: the question as its author wrote it, when the rows broke at
// word boundaries.
std::string Rejoined(const std::vector<std::string>& rows) {
  std::string joined = rows[0];
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (!rows[r].empty()) joined += " " + rows[r];
  }
  return joined;
}

// Questions that name the right answer of another question of their category and give nothing
// of it away, each with the answer it names and why it may.
struct AllowedNaming {
  const char* question;
  const char* answer;
  const char* reason;
};

const std::vector<AllowedNaming> kAllowedNamings = {};

// Runs the tests inside a copy of the built program disk, as the game finds it.
class SampleCategoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::CopyProgramDisk(disk_.path());
    old_cwd_ = fs::current_path();
    fs::current_path(disk_.path());
  }
  void TearDown() override { fs::current_path(old_cwd_); }

  // The question lines of the text sources, as written there (one line per question).
  static std::set<std::string> SourceQuestions() {
    const fs::path folder = fs::path(TRIVIA_SOURCE_DIR) / "assets" / "categories";
    std::set<std::string> questions;
    std::ifstream list(folder / "categories.lst");
    std::string entry;
    while (std::getline(list, entry)) {
      if (entry.empty() || entry[0] == '#') continue;
      std::ifstream source(folder / entry);
      std::vector<std::string> lines;
      std::string line;
      while (std::getline(source, line)) {
        if (!line.empty() && line[0] == '#') continue;
        lines.push_back(TrimRight(line));
      }
      // A question is the first line of a block, that is a non-blank line after a blank one.
      for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i - 1].empty() && !lines[i].empty()) questions.insert(lines[i]);
      }
    }
    return questions;
  }

  ScratchDir disk_;
  fs::path old_cwd_;
};

TEST_F(SampleCategoriesTest, ListHasSixDistinctTypeableNames) {
  content::CategoryList list;
  ASSERT_TRUE(content::ReadGameCategoryList("", list));
  std::set<std::string> seen;
  for (const std::string& name : list.names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), kNameMax);
    EXPECT_TRUE(PlainAscii(name));
    EXPECT_NE(name.front(), ' ');
    EXPECT_TRUE(seen.insert(Lower(name)).second) << "name used twice";
  }
  // Exactly six lines, each ended by CR LF, as every writer of the list leaves it.
  const std::string bytes = ReadFile(disk_.path() / "CATEGORY.TRV");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), content::kCategorySlots);
  EXPECT_TRUE(bytes.ends_with("\r\n"));
}

TEST_F(SampleCategoriesTest, EveryCategoryIsPlayableAsTheEditorWouldStoreIt) {
  const std::set<std::string> source_questions = SourceQuestions();
  ASSERT_FALSE(source_questions.empty());
  std::set<std::string> all_questions;

  for (int slot = 1; slot <= content::kCategorySlots; ++slot) {
    const std::string file = content::CategoryFileName("", static_cast<char>('0' + slot));
    SCOPED_TRACE(file);
    content::CategoryRecord category;
    content::LoadCategory(file, category);
    const int n = content::QuestionCount(category.count_text);
    EXPECT_GE(n, kSampleMinQuestions);
    EXPECT_LE(n, content::kCategoryCapacity);
    EXPECT_EQ(category.count_text, content::QuestionCountText(n));
    EXPECT_EQ(content::CountNonEmpty(category), n);

    // 1 + 5N lines: nothing follows the last question.
    const std::string bytes = ReadFile(disk_.path() / file);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + content::kLinesPerQuestion * n);

    for (int i = 0; i < n; ++i) {
      const content::QuestionRecord& q = category.questions[static_cast<std::size_t>(i)];
      SCOPED_TRACE("question " + std::to_string(i + 1) + ": " + q.question);
      ASSERT_EQ(q.question.size(), content::kQuestionMax);
      EXPECT_TRUE(PlainAscii(q.question));

      // Three display rows of 30: each holds whole words from its first column, and no text
      // follows an empty row.
      const std::vector<std::string> rows = DisplayRows(q.question);
      EXPECT_FALSE(rows[0].empty());
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].empty()) {
          for (std::size_t later = r + 1; later < rows.size(); ++later)
            EXPECT_TRUE(rows[later].empty());
          break;
        }
        EXPECT_NE(rows[r].front(), ' ');
        EXPECT_EQ(rows[r].find("  "), std::string::npos);
      }
      // The rows broke at word boundaries: joined by single blanks they give back the
      // question as its author wrote it.
      const std::string joined = Rejoined(rows);
      EXPECT_TRUE(source_questions.contains(joined)) << "rows do not rejoin to a source question";
      EXPECT_TRUE(all_questions.insert(Lower(joined)).second) << "question asked twice";
      EXPECT_EQ(WordGivingAwayTheAnswer(joined, q), "") << "the question names its right answer";
      EXPECT_FALSE(JoinsTwoThings(q.answers[0]) &&
                   std::none_of(q.answers.begin() + 1, q.answers.end(), JoinsTwoThings))
          << "only the right answer joins two things";

      std::set<std::string> distinct;
      for (const std::string& answer : q.answers) {
        SCOPED_TRACE(answer);
        EXPECT_FALSE(answer.empty());
        EXPECT_LE(answer.size(), content::kAnswerMax);
        EXPECT_TRUE(PlainAscii(answer));
        EXPECT_NE(answer.front(), ' ');
        EXPECT_NE(answer.back(), ' ');
        distinct.insert(Lower(answer));
      }
      EXPECT_EQ(distinct.size(), q.answers.size()) << "answers of a question repeat";
    }
  }
}

// A player meets the questions of a category together, so none may answer another: no question
// names the right answer of another (4 letters or more, as whole words, a leading article aside)
// unless allowed above, and no two offer the same four answers, each holding the other's.
TEST_F(SampleCategoriesTest, NoQuestionAnswersAnotherOfItsCategory) {
  std::set<std::string> allowances_used;
  for (int slot = 1; slot <= content::kCategorySlots; ++slot) {
    const std::string file = content::CategoryFileName("", static_cast<char>('0' + slot));
    SCOPED_TRACE(file);
    content::CategoryRecord category;
    content::LoadCategory(file, category);
    const auto n = static_cast<std::size_t>(content::QuestionCount(category.count_text));
    ASSERT_LE(n, category.questions.size());

    std::vector<std::string> texts;
    std::vector<std::set<std::string>> offered;
    for (std::size_t i = 0; i < n; ++i) {
      const content::QuestionRecord& q = category.questions[i];
      texts.push_back(Rejoined(DisplayRows(q.question)));
      offered.emplace_back();
      for (const std::string& answer : q.answers) offered.back().insert(Lower(answer));
    }

    for (std::size_t i = 0; i < n; ++i) {
      const std::vector<std::string> words = Words(texts[i]);
      for (std::size_t j = 0; j < n; ++j) {
        if (j == i) continue;
        const std::string& answer = category.questions[j].answers[0];
        const std::vector<std::string> part = NamedPart(answer);
        std::size_t letters = 0;
        for (const std::string& w : part) letters += w.size();
        if (letters >= 4 && HoldsRun(words, part)) {
          const auto allowed = std::find_if(
              kAllowedNamings.begin(), kAllowedNamings.end(),
              [&](const AllowedNaming& a) { return texts[i] == a.question && answer == a.answer; });
          if (allowed != kAllowedNamings.end()) {
            allowances_used.insert(std::string(allowed->question) + "|" + allowed->answer);
          } else {
            ADD_FAILURE() << "\"" << texts[i] << "\" names \"" << answer << "\", the answer of \""
                          << texts[j] << "\"";
          }
        }
        if (j > i && offered[i] == offered[j]) {
          ADD_FAILURE() << "\"" << texts[i] << "\" and \"" << texts[j]
                        << "\" offer the same four answers";
        }
      }
    }
  }
  for (const AllowedNaming& allowed : kAllowedNamings) {
    EXPECT_TRUE(allowances_used.contains(std::string(allowed.question) + "|" + allowed.answer))
        << "nothing left to allow: \"" << allowed.question << "\" naming " << allowed.answer;
  }
}

// catbuild run on sources written by a test.
class CatbuildTest : public ::testing::Test {
 protected:
  // A valid question block whose question starts with the given word.
  static std::string Block(const std::string& tag) {
    return "Which of these is " + tag + "?\n" + tag + "\nWrong one\nWrong two\nWrong three\n";
  }

  static std::string Category(const std::string& name, int questions) {
    std::string text = "# a test category\n" + name + "\n";
    for (int i = 0; i < questions; ++i) text += "\n" + Block("item" + std::to_string(i));
    return text;
  }

  testing_support::RunResult Build(const std::string& list) {
    WriteFile(dir_ / "test.lst", list);
    fs::create_directories(dir_ / "disk");
    return RunCommand({testing_support::ProgramPath("catbuild"), (dir_ / "test.lst").string(),
                       (dir_ / "disk").string()},
                      dir_.path());
  }

  ScratchDir dir_;
};

TEST_F(CatbuildTest, WritesTheEditorsLayout) {
  // A question that fills the first row exactly, one that wraps at a word ending on column 30,
  // a full 90-character one, and an answer of exactly 28 characters.
  const std::string full =
      std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c');
  std::string source = "Samples\n\n";
  source += "Exactly thirty characters here\nYes\nNo\nMaybe\nNever\n\n";
  source += "Which planet is closest to the Sun of ours?\nMercury\nVenus\nMars\nEarth\n\n";
  source += full + "\nabcdefghijklmnopqrstuvwxyzab\nb\nc\nd\n\n";
  source += Block("item3") + "\n" + Block("item4");
  WriteFile(dir_ / "one.txt", source);
  const auto result = Build("one.txt\n");
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;

  EXPECT_EQ(ReadFile(dir_ / "disk" / "CATEGORY.TRV"), "Samples\r\n\r\n\r\n\r\n\r\n\r\n");
  const std::string cat = ReadFile(dir_ / "disk" / "Cat1.trv");
  const std::string expected_start =
      " 5\r\n"
      "Exactly thirty characters here" +
      std::string(60, ' ') +
      "\r\nYes\r\nNo\r\nMaybe\r\nNever\r\n"
      "Which planet is closest to theSun of ours?" +
      std::string(18 + 30, ' ') +
      "\r\n"
      "Mercury\r\nVenus\r\nMars\r\nEarth\r\n" +
      std::string(30, 'a') + std::string(30, 'b') + std::string(30, 'c') +
      "\r\n"
      "abcdefghijklmnopqrstuvwxyzab\r\nb\r\nc\r\nd\r\n";
  EXPECT_TRUE(cat.starts_with(expected_start)) << cat.substr(0, expected_start.size());
  EXPECT_EQ(std::count(cat.begin(), cat.end(), '\n'), 26);
}

struct BadSource {
  const char* what;
  std::string list;
  std::string category;      // written as bad.txt
  std::string place;         // expected at the start of an error line
  std::string message_part;  // expected in the report
};

void PrintTo(const BadSource& bad, std::ostream* os) { *os << bad.what; }

class CatbuildRefusesTest : public CatbuildTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(CatbuildRefusesTest, ReportsThePlaceAndWritesNothing) {
  const BadSource& bad = GetParam();
  WriteFile(dir_ / "bad.txt", bad.category);
  WriteFile(dir_ / "good.txt", Category("Good", 5));
  fs::create_directories(dir_ / "disk");
  WriteFile(dir_ / "disk" / "CATEGORY.TRV", "Old\r\n");
  const auto result = Build(bad.list);
  EXPECT_EQ(result.exit_code, 1) << result.stderr_text;
  EXPECT_NE(result.stderr_text.find(bad.place + ": "), std::string::npos) << result.stderr_text;
  EXPECT_NE(result.stderr_text.find(bad.message_part), std::string::npos) << result.stderr_text;
  EXPECT_EQ(ReadFile(dir_ / "disk" / "CATEGORY.TRV"), "Old\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "disk" / "Cat1.trv"));
  EXPECT_FALSE(fs::exists(dir_ / "disk" / "Cat2.trv"));
}

std::string WithFirstBlock(const std::string& block, int more = 5) {
  std::string text = "Bad\n\n" + block;
  for (int i = 0; i < more; ++i)
    text += "\n" + std::string("Which of these is x") + std::to_string(i) + "?\nx\ny\nz\nw\n";
  return text;
}

std::vector<BadSource> BadSources() {
  const std::string list = "good.txt\nbad.txt\n";
  return {
      {"answer of 29 characters", list,
       WithFirstBlock("Question?\nabcdefghijklmnopqrstuvwxyzabc\nb\nc\nd\n"), "bad.txt:4",
       "at most 28"},
      {"wrong answer too long", list,
       WithFirstBlock("Question?\na\nb\nc\nabcdefghijklmnopqrstuvwxyzabc\n"), "bad.txt:7",
       "at most 28"},
      {"question needing four rows", list,
       // 83 characters, but no two of its 20-letter words share a row.
       WithFirstBlock(std::string(20, 'a') + " " + std::string(20, 'b') + " " +
                      std::string(20, 'c') + " " + std::string(20, 'd') + "\na\nb\nc\nd\n"),
       "bad.txt:3", "three display lines"},
      {"word longer than a row", list,
       WithFirstBlock("Is abcdefghijklmnopqrstuvwxyzabcde a word?\na\nb\nc\nd\n"), "bad.txt:3",
       "longer than a display line"},
      {"two blanks in a row", list, WithFirstBlock("Is this  right?\na\nb\nc\nd\n"), "bad.txt:3",
       "two blanks"},
      {"character beyond ASCII", list, WithFirstBlock("Caf\xE9 or tea?\na\nb\nc\nd\n"), "bad.txt:3",
       "ASCII"},
      {"tab in an answer", list, WithFirstBlock("Question?\na\tb\nb\nc\nd\n"), "bad.txt:4",
       "ASCII"},
      {"answers repeat", list, WithFirstBlock("Question?\nSame\nb\nsame\nd\n"), "bad.txt:6",
       "repeats"},
      {"block of four lines", list, WithFirstBlock("Question?\na\nb\nc\n"), "bad.txt:3", "5 lines"},
      {"answer starting with a blank", list, WithFirstBlock("Question?\n a\nb\nc\nd\n"),
       "bad.txt:4", "starts with a blank"},
      {"four questions", list, WithFirstBlock("", 4), "bad.txt", "holds 4 questions"},
      {"fifty-one questions", list, WithFirstBlock("", 51), "bad.txt", "holds 51 questions"},
      {"name of eleven characters", list, "Elevenchars\n\n" + WithFirstBlock("", 5).substr(5),
       "bad.txt:1", "at most 10"},
      {"question asked twice", list, WithFirstBlock("Which of these is x3?\na\nb\nc\nd\n"),
       "bad.txt:27", "already at bad.txt:3"},
      {"question of another category", list,
       WithFirstBlock("Which of these is item2?\na\nb\nc\nd\n"), "bad.txt:3",
       "already at good.txt"},
      {"name used twice", "good.txt\nbad.txt\n", "good\n\n" + WithFirstBlock("", 5).substr(5),
       "test.lst:2", "also the name"},
      {"missing source", "good.txt\nnone.txt\n", "", "none.txt", "cannot be opened"},
      {"seven categories", "good.txt\nbad.txt\ngood.txt\ngood.txt\ngood.txt\ngood.txt\ngood.txt\n",
       WithFirstBlock("", 5), "test.lst:7", "six slots"},
  };
}

INSTANTIATE_TEST_SUITE_P(BadSources, CatbuildRefusesTest, ::testing::ValuesIn(BadSources()),
                         [](const ::testing::TestParamInfo<BadSource>& param_info) {
                           std::string name;
                           for (const char* c = param_info.param.what; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace
