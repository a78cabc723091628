// A category as a spreadsheet: the character set between UTF-8 and the PC's, the editor's word
// wrap of long questions, a table of CSV fixtures good and bad, and round trips both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/category_files.h"
#include "content/file_names.h"
#include "content/records.h"
#include "tests/support/run_program.h"
#include "tools/quiztool/category_sheet.h"
#include "tools/quiztool/charset.h"
#include "tools/quiztool/csv_table.h"

namespace {

using quiztool::CsvRow;

std::string Padded(std::string text, std::size_t n = content::kQuestionMax) {
  text.resize(n, ' ');
  return text;
}

// The three display lines run together, each filled to 30.
std::string Lines(const std::string& l1, const std::string& l2 = "", const std::string& l3 = "") {
  return Padded(l1, 30) + Padded(l2, 30) + Padded(l3, 30);
}

struct CharCase {
  const char* name;
  std::string utf8;
  std::optional<std::string> pc;  // nullopt: refused
  std::size_t at = 0;             // the character named when refused
};

TEST(QuiztoolCharset, Utf8IntoThePcSet) {
  const std::vector<CharCase> cases = {
      {"ASCII stays", "Who? 1 + 2 = 3 ~", "Who? 1 + 2 = 3 ~"},
      {"letters the PC has keep their accents", "Café Ñandú Ä ß",
       "Caf\x82 \xA5"
       "and\xA3 \x8E \xE1"},
      {"PC symbols", "½ ° ± £ π ⌂", "\xAB \xF8 \xF1 \x9C \xE3 \x7F"},
      {"typographic quotes, dashes and ellipsis", "“Hi” ‘x’ a–b—c…", "\"Hi\" 'x' a-b-c..."},
      {"odd spaces and tabs become blanks", "a\u00A0b\u2009c\td", "a b c d"},
      {"invisible marks go", "co\u00ADop\u200B", "coop"},
      {"accents the PC lacks come off", "São Łódź Œuvre",
       "Sao L\xA2"
       "dz OEuvre"},
      {"a letter and its combining accent", "e\u0301te\u0301", "\x82t\x82"},
      {"a combining accent the PC lacks comes off", "a\u0303", "a"},
      {"a sign the PC lacks is refused", "10 €", std::nullopt, 4},
      {"so is a control code", "a\x07z", std::nullopt, 2},
      {"and a line break", "a\nb", std::nullopt, 2},
      {"and an accent with no letter", "\u0301a", std::nullopt, 1},
      {"Latin-1 bytes are no UTF-8", "ab\xE9", std::nullopt, 3},
      {"an overlong form is no UTF-8", "\xC0\xAF", std::nullopt, 1},
      {"a sequence cut off at the end", "ok\xE2\x80", std::nullopt, 3},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.name);
    quiztool::CharsetFault fault;
    const std::optional<std::string> pc = quiztool::PcFromUtf8(c.utf8, fault);
    EXPECT_EQ(pc, c.pc);
    if (!c.pc) {
      EXPECT_EQ(fault.character, c.at);
      EXPECT_FALSE(fault.message.empty());
    }
  }
}

TEST(QuiztoolCharset, EveryTypableCodeComesBackFromItsGlyph) {
  for (int code = 32; code < 255;
       ++code) {  // 255 is the no-break space, which reads back as a blank
    const std::string pc(1, static_cast<char>(code));
    quiztool::CharsetFault fault;
    const std::optional<std::string> utf8 = quiztool::Utf8FromPc(pc, fault);
    ASSERT_TRUE(utf8) << code;
    EXPECT_EQ(quiztool::PcFromUtf8(*utf8, fault), pc) << code;
  }
  quiztool::CharsetFault fault;
  EXPECT_FALSE(quiztool::Utf8FromPc("ab\x01", fault));
  EXPECT_EQ(fault.character, 3u);
}

struct LayCase {
  const char* name;
  std::string text;
  std::optional<std::string> laid;
};

TEST(QuiztoolSheet, LongQuestionsWrapAsTheEditorWrapsThem) {
  const std::vector<LayCase> cases = {
      {"a short one fills its lines with blanks", "Paris?", Lines("Paris?")},
      {"leading blanks go and runs of blanks become one", "  Hello    world ",
       Lines("Hello world")},
      {"the word that would cross column 30 moves on",
       "What is the capital of France and also a city of lights?",
       Lines("What is the capital of France", "and also a city of lights?")},
      {"a first line of exactly 30", "abcdefghi abcdefghi abcdefghij next",
       Lines("abcdefghi abcdefghi abcdefghij", "next")},
      // The box's reflow keeps line 2 to 29 characters and line 3 to 28.
      {"all three lines used",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccccc",
       Lines("aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbb",
             "cccccccccccccccccccccccccc")},
      // What does not wrap follows on line 3 as it stands, up to the end of the box.
      {"a short word after line 3 still shows",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccccc dd",
       Lines("aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbb",
             "cccccccccccccccccccccccccc dd")},
      {"words that need a fourth line",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccccc dddd",
       std::nullopt},
      {"a word longer than a line is never cut", "Supercalifragilisticexpialidocious?",
       std::nullopt},
  };
  for (const LayCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(quiztool::LayQuestion(c.text, why), c.laid);
    EXPECT_EQ(why.empty(), c.laid.has_value());
  }
}

// Four more good rows after the first, so that a fixture passes the minimum of five.
std::string WithFiller(const std::string& csv) {
  std::string out = csv;
  for (int i = 2; i <= 5; ++i) out += "Filler " + std::to_string(i) + ",a,b,c,d\r\n";
  return out;
}

// The problems a sheet gives (a part of each), and the category it makes.
content::CategoryRecord Import(const std::string& csv, bool header_flag,
                               std::vector<std::string>& problems) {
  std::vector<CsvRow> rows;
  std::string error;
  if (!quiztool::ReadCsv(csv, rows, error)) {
    problems.push_back(error);
    return {};
  }
  return quiztool::CategoryFromRows(rows, header_flag, problems);
}

std::string Rows(int n) {
  std::string csv;
  for (int i = 1; i <= n; ++i) csv += "Q" + std::to_string(i) + ",a,b,c,d\r\n";
  return csv;
}

struct GoodSheet {
  const char* name;
  std::string csv;
  bool header_flag;
  content::QuestionRecord first;  // the first of its five questions
};

TEST(QuiztoolSheet, GoodCsvFixtures) {
  const std::vector<GoodSheet> cases = {
      {"plain rows",
       WithFiller("Capital of Peru?,Lima,Quito,Bogota,La Paz\n"),
       false,
       {Lines("Capital of Peru?"), {"Lima", "Quito", "Bogota", "La Paz"}}},
      {"quotes, commas and doubled quote marks",
       WithFiller("\"Who said \"\"hi\"\"?\",\"Smith, J.\",\"\"\"Bo\"\"\",x,y\r\n"),
       false,
       {Lines("Who said \"hi\"?"), {"Smith, J.", "\"Bo\"", "x", "y"}}},
      {"blanks around a plain cell go, inside quotes they stay",
       WithFiller("  Q1  , right ,\" left \",up,down\r\n"),
       false,
       {Lines("Q1"), {"right", " left ", "up", "down"}}},
      {"a line break in a question cell starts a display line",
       WithFiller("\"Line one\r\n  two\nthree\",a,b,c,d\r\n"),
       false,
       {Lines("Line one", "  two", "three"), {"a", "b", "c", "d"}}},
      {"byte order mark, header row in capitals, LF line ends",
       WithFiller("\xEF\xBB\xBFQuestion,Correct,Wrong1,Wrong2,Wrong3\nQ,a,b,c,d\n"),
       false,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"another header row, when told",
       WithFiller("Frage,Richtig,Falsch,Falsch,Falsch\r\nQ,a,b,c,d\r\n"),
       true,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"blank lines and rows of empty cells are skipped",
       WithFiller("\r\nQ,a,b,c,d\r\n,,,,\r\n"),
       false,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"UTF-8 into the PC set",
       WithFiller("Où est “Noël”?,Café,Thé,Lait,Eau…\r\n"),
       false,
       {Lines("O\x97 est \"No\x89l\"?"), {"Caf\x82", "Th\x82", "Lait", "Eau..."}}},
      {"a long question wraps",
       WithFiller(
           "What is the capital of France and also a city of lights?,Paris,London,Rome,Berlin\r\n"),
       false,
       {Lines("What is the capital of France", "and also a city of lights?"),
        {"Paris", "London", "Rome", "Berlin"}}},
  };
  for (const GoodSheet& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    const content::CategoryRecord category = Import(c.csv, c.header_flag, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(category.count_text, " 5");
    EXPECT_EQ(category.questions[0], c.first);
  }
}

struct BadSheet {
  const char* name;
  std::string csv;
  bool header_flag;
  std::vector<std::string> problems;  // a part of each problem, in order
};

TEST(QuiztoolSheet, BadCsvFixtures) {
  const std::vector<BadSheet> cases = {
      {"a row of four columns", WithFiller("Q,a,b,c\r\n"), false, {"row 1: 4 column(s)"}},
      {"a row of six", WithFiller("Q,a,b,c,d,\r\n"), false, {"row 1: 6 column(s)"}},
      {"an empty cell",
       WithFiller("Q,a,,c,d\r\n"),
       false,
       {"row 1, column 3 (wrong answer 1): is empty"}},
      {"a cell of blanks",
       WithFiller("Q,a,b,\"  \",d\r\n"),
       false,
       {"row 1, column 4 (wrong answer 2): holds only blanks"}},
      {"equal answers",
       WithFiller("Q,Same,b,Same,d\r\n"),
       false,
       {"row 1, column 4 (wrong answer 2): the same as column 2 (correct answer)"}},
      {"an answer longer than 28",
       WithFiller("Q,aaaaaaaaaaaaaaaaaaaaaaaaaaaaa,b,c,d\r\n"),
       false,
       {"row 1, column 2 (correct answer): 29 characters; an answer holds 28"}},
      {"a question that does not fit",
       WithFiller(std::string(100, 'x') + " y,a,b,c,d\r\n"),
       false,
       {"row 1, column 1 (question): has a word of 100 characters"}},
      {"a display line longer than 30",
       WithFiller("\"" + std::string(31, 'x') + "\ny\",a,b,c,d\r\n"),
       false,
       {"row 1, column 1 (question): line 1 has 31 characters"}},
      {"four display lines", WithFiller("\"a\nb\nc\nd\",a,b,c,d\r\n"), false, {"has 4 lines"}},
      {"a character the PC lacks, with row and column",
       "h1,h2,h3,h4,h5\r\n" + WithFiller("Q,a,b,5 €,d\r\n"),
       true,
       {"row 2, column 4 (wrong answer 2): character 3 has \"€\" (U+20AC)"}},
      {"rows counted as the sheet counts them, blank lines and line breaks in cells included",
       "\"Two\nlines\",a,b,c,d\r\n\r\nQ,a,a,c,d\r\n",
       false,
       {"only 2 question(s)", "row 3, column 3 (wrong answer 1): the same as column 2"}},
      {"too few", "Q,a,b,c,d\r\n", false, {"only 1 question(s); a category needs at least 5"}},
      {"no rows at all", "", false, {"only 0 question(s)"}},
      {"a stray quote",
       WithFiller("Q,a\"b,c,d,e\r\n"),
       false,
       {"row 1: a quote mark stands where it cannot"}},
      {"a quote never closed",
       "Q,a,b,c,d\r\n\"Q,a,b,c,d\r\n",
       false,
       {"row 2: a quoted cell is never closed"}},
      {"more than fifty rows: refused at the first one too many",
       Rows(52),
       false,
       {"row 51: more than 50 questions"}},
      {"Latin-1 instead of UTF-8",
       WithFiller("Caf\xE9,a,b,c,d\r\n"),
       false,
       {"row 1, column 1 (question): character 4 is not UTF-8 text"}},
  };
  for (const BadSheet& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> problems;
    Import(c.csv, c.header_flag, problems);
    ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "" : problems.front());
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
    }
  }
}

content::CategoryRecord FromCsv(const std::string& csv) {
  std::vector<CsvRow> rows;
  std::string error;
  EXPECT_TRUE(quiztool::ReadCsv(csv, rows, error)) << error;
  std::vector<std::string> problems;
  content::CategoryRecord category = quiztool::CategoryFromRows(rows, false, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  return category;
}

std::string ToCsv(const content::CategoryRecord& category) {
  std::string error;
  const std::optional<std::string> csv = quiztool::CsvFromCategory(category, error);
  EXPECT_TRUE(csv) << error;
  return csv.value_or("");
}

// Questions as the editor can leave them, through typing, overtyping and moving between lines.
content::CategoryRecord EditorShapes() {
  content::CategoryRecord c;
  const std::vector<content::QuestionRecord> questions = {
      {Lines("What is the capital of France", "and also a city of lights?"),
       {"Paris", "London", "Rome", "Berlin"}},
      {Lines("Short"), {" lead", "trail ", "a, \"quoted\" one", "Caf\x82 \x7F \x80"}},
      {Lines("  indented", "", "last line only"), {"1", "2", "3", "4"}},
      {Lines("Two  blanks kept"), {"a", "b", "c", "d"}},
      {Lines("Line one could hold", "more but the user moved on"), {"A", "b", "B", "a"}},
      {Lines("abcdefghi abcdefghi abcdefghij", "next"), {"x", "y", "z", "w"}},
  };
  for (std::size_t i = 0; i < questions.size(); ++i) c.questions[i] = questions[i];
  c.count_text = content::QuestionCountText(static_cast<int>(questions.size()));
  return c;
}

TEST(QuiztoolSheet, ExportThenImportGivesTheCategoryBackByteForByte) {
  const content::CategoryRecord shapes = EditorShapes();
  EXPECT_EQ(FromCsv(ToCsv(shapes)), shapes);

  // The sample categories, as the editor loads them from the built program disk (drive Q here).
  ::setenv("TRIVIA_DRIVE_Q", TRIVIA_DISK_DIR, 1);
  int samples = 0;
  for (char slot = '1'; slot <= '6'; ++slot) {
    if (!std::filesystem::exists(std::filesystem::path(TRIVIA_DISK_DIR) /
                                 (std::string("Cat") + slot + ".trv")))
      continue;
    SCOPED_TRACE(slot);
    content::CategoryRecord sample;
    content::LoadCategory(content::CategoryFileName("Q", slot), sample);
    EXPECT_EQ(FromCsv(ToCsv(sample)), sample);
    ++samples;
  }
  ::unsetenv("TRIVIA_DRIVE_Q");
  EXPECT_GT(samples, 0);
}

TEST(QuiztoolSheet, ImportThenExportGivesTheSheetBack) {
  const std::string csv =
      "question,correct,wrong1,wrong2,wrong3\r\n"
      "What is the capital of France and also a city of lights?,Paris,London,\"Rome, "
      "Italy\",Berlin\r\n"
      "\"  indented\n\nlast line only\",1,2,3,4\r\n"
      "Où?,\" lead\",\"trail \",\"a \"\"quoted\"\" one\",Café ⌂ Ç\r\n"
      "Q4,a,b,c,d\r\n"
      "Q5,a,b,c,d\r\n";
  EXPECT_EQ(ToCsv(FromCsv(csv)), csv);
}

struct GuardCase {
  const char* name;
  std::string cell;
  std::string written;  // the cell as CsvLine writes it, without the line end
};

// A cell a spreadsheet would take for a formula is written quoted with a ' in front, and read
// back without it; a cell that holds such a guard already gets one more. Other cells stay bare.
TEST(QuiztoolSheet, FormulaCellsAreGuardedAndComeBackAsTheyWere) {
  const std::vector<GuardCase> cases = {
      {"a formula", "=HYPERLINK(\"http://x\",\"y\")",
       "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"a command", "=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0\""},
      {"a negative number", "-5", "\"'-5\""},
      {"a plus", "+1", "\"'+1\""},
      {"an at sign", "@SUM(A1:A2)", "\"'@SUM(A1:A2)\""},
      {"a tab first", "\tx", "\"'\tx\""},
      {"a CR first", "\rx", "\"'\rx\""},
      {"a guard already", "'-5", "\"''-5\""},
      {"two guards already", "''=1", "\"'''=1\""},
      {"a quote mark alone", "'", "'"},
      {"a quote mark before text", "'tis", "'tis"},
      {"a sign later on", "a=b-c", "a=b-c"},
      {"empty", "", ""},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quiztool::CsvLine({c.cell, "x"}), c.written + ",x\r\n");
    std::vector<CsvRow> rows;
    std::string error;
    ASSERT_TRUE(quiztool::ReadCsv(c.written + ",x\r\n", rows, error)) << error;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{c.cell, "x"}));
  }
  // A sheet saved by a spreadsheet may carry the guard bare; it comes off all the same.
  std::vector<CsvRow> rows;
  std::string error;
  ASSERT_TRUE(quiztool::ReadCsv("'-5,'=1+1,''@x,'a\r\n", rows, error)) << error;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"-5", "=1+1", "'@x", "'a"}));
}

TEST(QuiztoolSheet, AnswersThatLookLikeFormulasSurviveTheRoundTrip) {
  content::CategoryRecord c = EditorShapes();
  c.questions[0].answers = {"-5", "+5", "=5", "@home"};
  c.questions[1].question = Lines("-- a dash first", "=and an equals sign");
  c.questions[2].answers = {"'-5", "'", "'tis", "5-"};
  const std::string csv = ToCsv(c);
  EXPECT_NE(csv.find("\"'-5\",\"'+5\",\"'=5\",\"'@home\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"''-5\",','tis,5-"), std::string::npos) << csv;
  EXPECT_EQ(FromCsv(csv), c);
}

}  // namespace
