// A category as a spreadsheet: the character set between UTF-8 and the PC's, questions laid out
// as typing lays them out, a table of CSV fixtures good and bad, the files an office suite saves,
// and round trips both ways.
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

// Fills with blanks, but also cuts a text longer than n without a word, so an expected line of
// more than 30 characters would lose its end here.
std::string Padded(std::string text, std::size_t n = content::kQuestionMax) {
  text.resize(n, ' ');
  return text;
}

// The three display lines run together, each filled to 30.
std::string Lines(const std::string& l1, const std::string& l2 = "", const std::string& l3 = "") {
  // One byte is one column, so the texts have to be in the PC's character set: "Caf\x82" takes 4
  // columns, while the same word in UTF-8 has 5 bytes and would be padded one blank short.
  return Padded(l1, 30) + Padded(l2, 30) + Padded(l3, 30);
}

// One conversion from UTF-8. The position of a refused character counts characters from 1, not
// bytes: the euro sign in "10 €" is number 4, and a broken sequence counts as the one character
// where it starts.
struct CharCase {
  const char* name;
  std::string utf8;
  std::optional<std::string> pc;  // nullopt: refused
  std::size_t at = 0;             // the character named when refused
};

TEST(QuiztoolCharset, Utf8IntoThePcSet) {
  // Some literals are split after a hex escape because the escape takes in every hex digit that
  // follows: "\xA5" written together with "and" would swallow the "a". A letter with a separate
  // combining accent must give the same code as the single accented letter, as the two forms of é
  // show with \x82.
  const std::vector<CharCase> cases = {
      {"ASCII stays", "Who? 1 + 2 = 3 ~", "Who? 1 + 2 = 3 ~"},
      {"letters the PC has keep their accents", "Café Ñandú Ä ß",
       "Caf\x82 \xA5"
       "and\xA3 \x8E \xE1"},
      {"PC symbols", "½ ° ± £ π ⌂", "\xAB \xF8 \xF1 \x9C \xE3 \x7F"},
      {"typographic quotes, dashes and ellipsis", "“Hi” ‘x’ a–b—c…", "\"Hi\" 'x' a-b-c..."},
      {"odd spaces and tabs become blanks, the no-break space stays one", "a\u00A0b\u2009c\td",
       "a\xFF"
       "b c d"},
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
    // The fault is looked at after a refusal alone; what it holds after a success is left open.
    if (!c.pc) {
      EXPECT_EQ(fault.character, c.at);
      EXPECT_FALSE(fault.message.empty());
    }
  }
}

TEST(QuiztoolCharset, EveryTypableCodeComesBackFromItsGlyph) {
  // Runs over every code from 32 up, with an int because a char could not count to 255 and stop.
  // If two codes shared a glyph, one of them would come back as the other and fail here.
  for (int code = 32; code <= 255; ++code) {
    const std::string pc(1, static_cast<char>(code));
    quiztool::CharsetFault fault;
    const std::optional<std::string> utf8 = quiztool::Utf8FromPc(pc, fault);
    // Has to be an assertion that stops the test, since the next line reads the value.
    ASSERT_TRUE(utf8) << code;
    EXPECT_EQ(quiztool::PcFromUtf8(*utf8, fault), pc) << code;
  }
  quiztool::CharsetFault fault;
  // The way out refuses control codes too, and it counts characters from 1 like the way in.
  EXPECT_FALSE(quiztool::Utf8FromPc("ab\x01", fault));
  EXPECT_EQ(fault.character, 3u);
}

// A text as typed and the 90 characters it fills in the question box, or nullopt where the sheet
// has to be refused.
struct LayCase {
  const char* name;
  std::string text;
  std::optional<std::string> laid;
};

// Typed key by key into the question box, as the box wraps while it is typed. A word that ends
// in a line's last column stays there while typing goes on; only a later wrap moves words.
TEST(QuiztoolSheet, QuestionsAreLaidOutAsTypingLaysThemOut) {
  // The pair with "12 kg" shows the wrap. "abcdefghi abcdefghi abcde 12" ends in column 28, so
  // "kg" would take columns 30 and 31 and moves on alone. With the no-break space, "12\xFFkg" is
  // one word in columns 27 to 31, and all of it moves. The long word has 35 characters and is
  // split into 30 and 5.
  const std::vector<LayCase> cases = {
      {"a short one fills its lines with blanks", "Paris?", Lines("Paris?")},
      {"blanks stay as typed while nothing wraps", "  Hello    world ", Lines("  Hello    world")},
      {"the word that would cross column 30 moves on",
       "What is the capital of France and also a city of lights?",
       Lines("What is the capital of France", "and also a city of lights?")},
      {"a wrap takes runs of blanks away", "What  is the capital city of Spain?",
       Lines("What is the capital city of", "Spain?")},
      // The box's wrap counts the cursor from the first word, so that after blanks at the start
      // the letters typed on land apart from their word: the sheet is refused instead.
      {"blanks at the start, then a wrap", "  What  is the capital of France and also a city?",
       std::nullopt},
      {"a first line of exactly 30", "abcdefghi abcdefghi abcdefghij next",
       Lines("abcdefghi abcdefghi abcdefghij", "next")},
      {"a second line of exactly 30 keeps its last word",
       "In which year did the painter Vincent van Gogh cut off a bit of his left ear?",
       Lines("In which year did the painter", "Vincent van Gogh cut off a bit",
             "of his left ear?")},
      {"three lines of exactly 30",
       "abcdefghi abcdefghi abcdefghij abcdefghi abcdefghi abcdefghij abcdefghi abcdefghi "
       "abcdefghij",
       Lines("abcdefghi abcdefghi abcdefghij", "abcdefghi abcdefghi abcdefghij",
             "abcdefghi abcdefghi abcdefghij")},
      {"a word crossing the end of a full box",
       "abcdefghi abcdefghi abcdefghij abcdefghi abcdefghi abcdefghij abcdefghi abcdefghi "
       "abcdefghijk",
       std::nullopt},
      {"all three lines used",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccccc",
       Lines("aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbb",
             "cccccccccccccccccccccccccc")},
      {"a short word after line 3 still shows",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccccc dd",
       Lines("aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbb",
             "cccccccccccccccccccccccccc dd")},
      {"the no-break space binds words", "abcdefghi abcdefghi abcde 12\xFFkg",
       Lines("abcdefghi abcdefghi abcde", "12\xFFkg")},
      {"a blank binds none", "abcdefghi abcdefghi abcde 12 kg",
       Lines("abcdefghi abcdefghi abcde 12", "kg")},
      // The box carries a word longer than a line on at the start of the next.
      {"a word longer than a line is split as the box splits it",
       "Supercalifragilisticexpialidocious?", Lines("Supercalifragilisticexpialidoc", "ious?")},
      {"words that need a fourth line",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbb cccccccccccccccccccccccccc dddd",
       std::nullopt},
      {"a blank behind the last column, with a word after it",
       std::string(30, 'a') + std::string(30, 'b') + std::string(30, 'c') + " d", std::nullopt},
      {"a word longer than the box", std::string(91, 'x'), std::nullopt},
  };
  for (const LayCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(quiztool::LayQuestion(c.text, why), c.laid);
    // A reason is given exactly when the text is refused, so a caller may test either one.
    EXPECT_EQ(why.empty(), c.laid.has_value());
  }
}

// Four more good rows after the first, so that a fixture passes the minimum of five.
std::string WithFiller(const std::string& csv) {
  // The rows are added straight behind the text, so a fixture has to end with its own line end, or
  // the first filler would run on in its last row. They use commas, which is why the sheets with
  // other separators spell out all five rows.
  std::string out = csv;
  for (int i = 2; i <= 5; ++i) out += "Filler " + std::to_string(i) + ",a,b,c,d\r\n";
  return out;
}

using quiztool::HeaderRow;

// With the defaults the import looks for the header row and the separator by itself; a separator
// of 0 asks it to find one.
quiztool::SheetImport Import(const std::string& bytes, HeaderRow header = HeaderRow::kFind,
                             char separator = 0) {
  return quiztool::ImportSheet(bytes, {header, separator});
}

// Builds n good rows without a header, each with its own question text; used to go past the limit
// of fifty.
std::string Rows(int n) {
  std::string csv;
  for (int i = 1; i <= n; ++i) csv += "Q" + std::to_string(i) + ",a,b,c,d\r\n";
  return csv;
}

// A text as UTF-16 with its byte order mark, as "Unicode text" is saved.
std::string Utf16(std::u16string_view text, bool big_endian) {
  std::string bytes;
  // Goes by 16-bit units, so a character beyond them is written as its two surrogates. The mark in
  // front is converted like the text and comes out as FF FE in little endian and FE FF in big
  // endian, which tells the reader the byte order.
  for (const char16_t unit : u"\uFEFF" + std::u16string(text)) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// A sheet that must be read without a problem. The first question is compared in full, the others
// through the count.
struct GoodSheet {
  const char* name;
  std::string csv;
  HeaderRow header;
  content::QuestionRecord first;  // the first of its five questions
  char separator = ',';           // as found
};

TEST(QuiztoolSheet, GoodCsvFixtures) {
  // The first cell alone decides on a header: "Question,a,b,c,d" is taken for one although its
  // other cells are no titles. So "Question time: who is it?" needs kKeep to stay a question, and
  // "Frage", which the search does not know, needs kSkip to go. The sheets with semicolons and
  // tabs hold plain commas or blanks inside cells, so a wrong separator would change the first
  // question.
  const std::vector<GoodSheet> cases = {
      {"plain rows",
       WithFiller("Capital of Peru?,Lima,Quito,Bogota,La Paz\n"),
       HeaderRow::kFind,
       {Lines("Capital of Peru?"), {"Lima", "Quito", "Bogota", "La Paz"}}},
      {"quotes, commas and doubled quote marks",
       WithFiller("\"Who said \"\"hi\"\"?\",\"Smith, J.\",\"\"\"Bo\"\"\",x,y\r\n"),
       HeaderRow::kFind,
       {Lines("Who said \"hi\"?"), {"Smith, J.", "\"Bo\"", "x", "y"}}},
      {"blanks around a plain cell go, inside quotes they stay",
       WithFiller("  Q1  , right ,\" left \",up,down\r\n"),
       HeaderRow::kFind,
       {Lines("Q1"), {"right", " left ", "up", "down"}}},
      {"a line break in a question cell starts a display line",
       WithFiller("\"Line one\r\n  two\nthree\",a,b,c,d\r\n"),
       HeaderRow::kFind,
       {Lines("Line one", "  two", "three"), {"a", "b", "c", "d"}}},
      {"byte order mark, header row in capitals, LF line ends",
       WithFiller("\xEF\xBB\xBFQuestion,Correct,Wrong1,Wrong2,Wrong3\nQ,a,b,c,d\n"),
       HeaderRow::kFind,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"a header in words, as a spreadsheet user writes it",
       WithFiller("Question text,Correct answer,Wrong answer 1,Wrong answer 2,Wrong answer 3\r\n"
                  "Q,a,b,c,d\r\n"),
       HeaderRow::kFind,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"a header after blank rows, in any case",
       WithFiller("\r\n,,,,\r\nQUESTIONS,RIGHT,WRONG,WRONG,WRONG\r\nQ,a,b,c,d\r\n"),
       HeaderRow::kFind,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"a question that starts with the word, kept when told",
       WithFiller("Question time: who is it?,Me,You,Him,Her\r\n"),
       HeaderRow::kKeep,
       {Lines("Question time: who is it?"), {"Me", "You", "Him", "Her"}}},
      {"another header row, when told",
       WithFiller("Frage,Richtig,Falsch,Falsch,Falsch\r\nQ,a,b,c,d\r\n"),
       HeaderRow::kSkip,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"blank lines and rows of empty cells are skipped",
       WithFiller("\r\nQ,a,b,c,d\r\n,,,,\r\n,,,,,,,\r\n"),
       HeaderRow::kFind,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"empty cells after the fifth are ignored",
       "Question,Correct,Wrong 1,Wrong 2,Wrong 3,,\r\nQ,a,b,c,d,,\r\nQ2,a,b,c,d,\r\n"
       "Q3,a,b,c,d,,,,\r\nQ4,a,b,c,d\r\nQ5,a,b,c,d,\"\"\r\n",
       HeaderRow::kFind,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"semicolons, commas inside cells unquoted",
       "Question;Correct;Wrong 1;Wrong 2;Wrong 3\r\nOne, two, three, four, five?;Count;"
       "a, b;c;d\r\nQ2;a;b;c;d\r\nQ3;a;b;c;d\r\nQ4;a;b;c;d\r\nQ5;a;b;c;d\r\n",
       HeaderRow::kFind,
       {Lines("One, two, three, four, five?"), {"Count", "a, b", "c", "d"}},
       ';'},
      {"tabs, blanks around cells dropped, a trailing tab",
       "question\tcorrect\twrong1\twrong2\twrong3\t\nA b\t c \td\te\tf\t\nQ2\ta\tb\tc\td\t\n"
       "Q3\ta\tb\tc\td\t\nQ4\ta\tb\tc\td\t\nQ5\ta\tb\tc\td\t\n",
       HeaderRow::kFind,
       {Lines("A b"), {"c", "d", "e", "f"}},
       '\t'},
      {"UTF-16, little endian",
       Utf16(u"Question\tRight\tWrong\tWrong\tWrong\r\nCaf\u00e9?\t\u00c7a\tb\tc\td\r\nQ2\ta\tb"
             u"\tc\td\r\nQ3\ta\tb\tc\td\r\nQ4\ta\tb\tc\td\r\nQ5\ta\tb\tc\td\r\n",
             false),
       HeaderRow::kFind,
       {Lines("Caf\x82?"),
        {"\x80"
         "a",
         "b", "c", "d"}},
       '\t'},
      {"UTF-16, big endian",
       Utf16(u"Question,a,b,c,d\r\nCaf\u00e9?,Smile,b,c,d\r\nQ2,a,b,c,d\r\nQ3,a,b,c,d\r\n"
             u"Q4,a,b,c,d\r\nQ5,a,b,c,d\r\n",
             true),
       HeaderRow::kFind,
       {Lines("Caf\x82?"), {"Smile", "b", "c", "d"}}},
      {"two byte order marks",
       WithFiller("\xEF\xBB\xBF\xEF\xBB\xBFquestion,correct,wrong1,wrong2,wrong3\r\nQ,a,b,c,d\r\n"),
       HeaderRow::kFind,
       {Lines("Q"), {"a", "b", "c", "d"}}},
      {"the no-break space comes in as the PC's",
       WithFiller("Où est la tour Eiffel\u00A0?,100\u00A0m,b,c,d\r\n"),
       HeaderRow::kFind,
       {Lines("O\x97 est la tour Eiffel\xFF?"), {"100\xFFm", "b", "c", "d"}}},
      {"UTF-8 into the PC set",
       WithFiller("Où est “Noël”?,Café,Thé,Lait,Eau…\r\n"),
       HeaderRow::kFind,
       {Lines("O\x97 est \"No\x89l\"?"), {"Caf\x82", "Th\x82", "Lait", "Eau..."}}},
      {"a long question wraps",
       WithFiller(
           "What is the capital of France and also a city of lights?,Paris,London,Rome,Berlin\r\n"),
       HeaderRow::kFind,
       {Lines("What is the capital of France", "and also a city of lights?"),
        {"Paris", "London", "Rome", "Berlin"}}},
  };
  for (const GoodSheet& c : cases) {
    SCOPED_TRACE(c.name);
    const quiztool::SheetImport sheet = Import(c.csv, c.header);
    // The message after the check is evaluated on failure alone, when there is at least one
    // problem, so front() has something to return.
    EXPECT_TRUE(sheet.problems.empty()) << sheet.problems.front();
    EXPECT_EQ(sheet.separator, c.separator);
    // The count is right-aligned in two characters. It also proves that header, blank rows and
    // rows of empty cells were not counted as questions.
    EXPECT_EQ(sheet.category.count_text, " 5");
    EXPECT_EQ(sheet.category.questions[0], c.first);
  }
}

// A sheet that must be refused. Each expected text is a part of the message, so wording around it
// may change while row, column and reason are held.
struct BadSheet {
  const char* name;
  std::string csv;
  HeaderRow header;
  std::vector<std::string> problems;  // a part of each problem, in order
};

TEST(QuiztoolSheet, BadCsvFixtures) {
  // Rows and columns count from 1 over the whole sheet, header and blank rows included, and a cell
  // with line breaks is still one row. Faults in the bytes or the quotes end the import: the
  // unclosed quote leaves one good row, yet no "only 1 question(s)" follows. Byte offsets count
  // from 0: the mark takes 2 bytes and the 11 characters of the first row take 22, which puts the
  // lone surrogate at byte 24.
  const std::vector<BadSheet> cases = {
      {"a row of four cells",
       WithFiller("Q,a,b,c\r\n"),
       HeaderRow::kFind,
       {"row 1, column 5 (wrong answer 3): missing; the row has 4 cells separated by commas; a "
        "row has 5"}},
      {"a row of six",
       WithFiller("Q,a,b,c,d,e,,\r\n"),
       HeaderRow::kFind,
       {"row 1, column 6: beyond the last column; the row has 6 cells separated by commas"}},
      {"a row of semicolons among commas",
       WithFiller("Q;a;b;c;d\r\n"),
       HeaderRow::kFind,
       {"row 1, column 2 (correct answer): missing; the row is one cell, with no commas in it"}},
      {"a short row of semicolons",
       "Q1;a;b;c;d\nQ2;a;b;c;d\nQ3;a;b;c;d\nQ4;a;b;c;d\nQ5;a;b\n",
       HeaderRow::kFind,
       {"row 5, column 4 (wrong answer 2): missing; the row has 3 cells separated by semicolons"}},
      {"an empty cell",
       WithFiller("Q,a,,c,d\r\n"),
       HeaderRow::kFind,
       {"row 1, column 3 (wrong answer 1): is empty"}},
      {"an empty last cell before empty ones",
       WithFiller("Q,a,b,c,,,\r\n"),
       HeaderRow::kFind,
       {"row 1, column 5 (wrong answer 3): is empty"}},
      {"a cell of blanks",
       WithFiller("Q,a,b,\"  \",d\r\n"),
       HeaderRow::kFind,
       {"row 1, column 4 (wrong answer 2): holds only blanks"}},
      {"equal answers",
       WithFiller("Q,Same,b,Same,d\r\n"),
       HeaderRow::kFind,
       {"row 1, column 4 (wrong answer 2): the same as column 2 (correct answer)"}},
      {"an answer longer than 28",
       WithFiller("Q,aaaaaaaaaaaaaaaaaaaaaaaaaaaaa,b,c,d\r\n"),
       HeaderRow::kFind,
       {"row 1, column 2 (correct answer): 29 characters; an answer holds 28"}},
      {"a question that does not fit",
       WithFiller(std::string(100, 'x') + " y,a,b,c,d\r\n"),
       HeaderRow::kFind,
       {"row 1, column 1 (question): does not fit in 3 lines of 30 characters"}},
      {"a display line longer than 30",
       WithFiller("\"" + std::string(31, 'x') + "\ny\",a,b,c,d\r\n"),
       HeaderRow::kFind,
       {"row 1, column 1 (question): line 1 has 31 characters"}},
      {"four display lines",
       WithFiller("\"a\nb\nc\nd\",a,b,c,d\r\n"),
       HeaderRow::kFind,
       {"has 4 lines"}},
      {"a character the PC lacks, with row and column",
       "h1,h2,h3,h4,h5\r\n" + WithFiller("Q,a,b,5 €,d\r\n"),
       HeaderRow::kSkip,
       {"row 2, column 4 (wrong answer 2): character 3 has \"€\" (U+20AC)"}},
      {"rows counted as the sheet counts them, blank lines and line breaks in cells included",
       "\"Two\nlines\",a,b,c,d\r\n\r\nQ,a,a,c,d\r\n",
       HeaderRow::kFind,
       {"row 3, column 3 (wrong answer 1): the same as column 2", "only 2 question(s)"}},
      // The content check finds equal answers after the rows are read; they are listed in row
      // order all the same.
      {"problems in the order of rows and columns",
       "Q1,a,a,c,d\r\nQ2,a,b,c\r\nQ3,,b,c,d\r\n\"  \",a,b,c,Q4,\r\nQ5,a,b,c,€\r\n",
       HeaderRow::kFind,
       {"row 1, column 3 (wrong answer 1): the same as column 2",
        "row 2, column 5 (wrong answer 3): missing", "row 3, column 2 (correct answer): is empty",
        "row 4, column 1 (question): holds only blanks",
        "row 5, column 5 (wrong answer 3): character 1"}},
      {"too few",
       "Q,a,b,c,d\r\n",
       HeaderRow::kFind,
       {"only 1 question(s); a category needs at least 5"}},
      {"no rows at all", "", HeaderRow::kFind, {"only 0 question(s)"}},
      {"a header alone", "Question,a,b,c,d\r\n", HeaderRow::kFind, {"only 0 question(s)"}},
      {"a stray quote",
       WithFiller("Q,a\"b,c,d,e\r\n"),
       HeaderRow::kFind,
       {"row 1, column 2: a quote mark stands where it cannot"}},
      {"a quote never closed",
       "Q,a,b,c,d\r\nQ,\"a,b,c,d\r\n",
       HeaderRow::kFind,
       {"row 2, column 2: a quoted cell is never closed"}},
      {"more than fifty rows: refused at the first one too many",
       Rows(52),
       HeaderRow::kFind,
       {"row 51: more than 50 questions"}},
      {"Latin-1 instead of UTF-8",
       WithFiller("Caf\xE9,a,b,c,d\r\n"),
       HeaderRow::kFind,
       {"row 1, column 1 (question): character 4 is not UTF-8 text"}},
      {"UTF-16 with a character beyond 16 bits",
       Utf16(u"Q,a,b,c,d\r\nQ2,a,\U0001F600,c,d\r\n", false),
       HeaderRow::kFind,
       {"row 2, column 3 (wrong answer 1): character 1 has \"\U0001F600\" (U+1F600)",
        "only 2 question(s)"}},
      {"UTF-16 cut off", Utf16(u"Q,a,b,c,d\r\n", false) + "x", HeaderRow::kFind, {"cut off"}},
      {"UTF-16 with a lone surrogate",
       Utf16(u"Q,a,b,c,d\r\n", true) + std::string("\xD8\x00", 2) + std::string("\0a", 2),
       HeaderRow::kFind,
       {"a lone surrogate at byte 24"}},
      {"UTF-16 without its byte order mark",
       Utf16(u"Q,a,b,c,d\r\n", false).substr(2),
       HeaderRow::kFind,
       {"binary data (a zero byte at offset 1)"}},
  };
  for (const BadSheet& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> problems = Import(c.csv, c.header).problems;
    // Stops on a different number, because the loop below indexes both lists. Both can differ in
    // size with the actual one empty, so front() is guarded here.
    ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "" : problems.front());
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
    }
  }
}

TEST(QuiztoolSheet, TheSeparatorCanBeGiven) {
  // The first row has a comma inside a cell. Found by itself, the separator is the semicolon and
  // the sheet is good; read with commas, the same row falls into "Q1;a" and "b;c;d;e", so column 3
  // is the first one missing.
  const std::string csv = "Q1;a,b;c;d;e\nQ2;a;b;c;d\nQ3;a;b;c;d\nQ4;a;b;c;d\nQ5;a;b;c;d\n";
  EXPECT_TRUE(Import(csv).problems.empty());
  const quiztool::SheetImport as_commas = Import(csv, HeaderRow::kFind, ',');
  ASSERT_FALSE(as_commas.problems.empty());
  EXPECT_NE(as_commas.problems.front().find("row 1, column 3 (wrong answer 1): missing; the row "
                                            "has 2 cells separated by commas"),
            std::string::npos)
      << as_commas.problems.front();
}

// The sheet of tests/fixtures/quiztool/office, saved by LibreOffice Calc in each of the ways a
// teacher may choose (make-fixtures.sh there says how), and in two ways other programs save.
TEST(QuiztoolSheet, FilesAnOfficeSuiteSavesAllGiveTheSameCategory) {
  // The path starts from the source folder given by the build, so the test does not depend on the
  // folder it is run from.
  const std::filesystem::path folder =
      std::filesystem::path(TRIVIA_SOURCE_DIR) / "tests/fixtures/quiztool/office";
  // A saved file and the separator the import has to find in it without being told.
  struct Saved {
    const char* file;
    char separator;
  };
  const std::vector<Saved> files = {
      {"comma-utf8.csv", ','},   {"semicolon-utf8.csv", ';'},
      {"tab-utf8.csv", '\t'},    {"semicolon-utf16le.csv", ';'},
      {"tab-utf16le.csv", '\t'}, {"semicolon-utf8-plain.csv", ';'},
      {"tab-utf16be.csv", '\t'}, {"comma-utf8-two-marks.csv", ','},
  };
  // One expected category for all the files. Questions past the sixth stay empty, and since whole
  // records are compared, anything read into them fails too.
  content::CategoryRecord want;
  const std::vector<content::QuestionRecord> questions = {
      {Lines("O\x97 se trouve la tour Eiffel\xFF?"), {"Paris", "Lyon", "Nice", "Lille"}},
      {Lines("Which river flows through", "Vienna, Budapest and Belgrade?"),
       {"Danube", "Rhine", "Elbe", "Seine"}},
      {Lines("In which year did the painter", "Vincent van Gogh cut off a bit", "of his left ear?"),
       {"1888", "1890", "1885", "1880"}},
      {Lines("Who wrote \"Don Quijote\"?"), {"Cervantes", "Lope de Vega", "G\xA2ngora", "Quevedo"}},
      {Lines("Two lines", "typed apart"), {"\x80\x85 et l\x85", "Ici", "L\x85-bas", "Nulle part"}},
      {Lines("What is 2 - 7?"), {"-5", "5", "-9", "9"}},
  };
  for (std::size_t i = 0; i < questions.size(); ++i) want.questions[i] = questions[i];
  want.count_text = " 6";
  for (const Saved& f : files) {
    SCOPED_TRACE(f.file);
    const quiztool::SheetImport sheet = Import(testing_support::ReadFile(folder / f.file));
    EXPECT_TRUE(sheet.problems.empty()) << sheet.problems.front();
    EXPECT_EQ(sheet.separator, f.separator);
    // The header is found in row 1, counted from 1, in every one of the files.
    EXPECT_EQ(sheet.header_row, 1);
    EXPECT_EQ(sheet.category, want);
  }
}

// Reads rows and builds a category with the separator fixed to a comma, the form ToCsv writes. It
// goes round ImportSheet, so the search for a separator has no part in the round trips.
content::CategoryRecord FromCsv(const std::string& csv) {
  std::vector<CsvRow> rows;
  std::string error;
  // This check and the ones below do not stop the test: GoogleTest's stopping assertions need a
  // function that returns nothing, and this one returns the category.
  EXPECT_TRUE(quiztool::ReadCsv(csv, rows, error)) << error;
  const quiztool::SheetImport sheet = quiztool::CategoryFromRows(rows, HeaderRow::kFind, ',');
  EXPECT_TRUE(sheet.problems.empty()) << sheet.problems.front();
  return sheet.category;
}

std::string ToCsv(const content::CategoryRecord& category) {
  std::string error;
  const std::optional<std::string> csv = quiztool::CsvFromCategory(category, error);
  EXPECT_TRUE(csv) << error;
  // Gives an empty text after a failed export, so the failure is reported above without reading a
  // missing value.
  return csv.value_or("");
}

// Questions as the editor can leave them, through typing, overtyping and moving between lines.
content::CategoryRecord EditorShapes() {
  // The shapes are chosen for what an export could lose: blanks at the ends of answers, runs of
  // blanks, quotes, empty lines before or between others, answers that differ in case alone, and
  // lines broken early. "Line one could hold" has 19 characters, so "more" would fit behind it,
  // and the break has to be written down to survive.
  content::CategoryRecord c;
  const std::vector<content::QuestionRecord> questions = {
      {Lines("What is the capital of France", "and also a city of lights?"),
       {"Paris", "London", "Rome", "Berlin"}},
      {Lines("Short"), {" lead", "trail ", "a, \"quoted\" one", "Caf\x82 \x7F \x80"}},
      {Lines("  indented", "", "last line only"), {"1", "2", "3", "4"}},
      {Lines("Two  blanks kept"), {"a", "b", "c", "d"}},
      {Lines("Line one could hold", "more but the user moved on"), {"A", "b", "B", "a"}},
      {Lines("abcdefghi abcdefghi abcdefghij", "next"), {"x", "y", "z", "w"}},
      {Lines("In which year did the painter", "Vincent van Gogh cut off a bit", "of his left ear?"),
       {"1888", "1890", "1885", "1880"}},
      {Lines("Two lines", "typed apart"),
       {"Tour\xFF"
        "Eiffel",
        "b", "c", "d"}},
      {Lines("", "only line two"), {"a", "b", "c", "d"}},
      {Lines("Supercalifragilisticexpialidoc", "ious?"), {"a", "b", "c", "d"}},
  };
  for (std::size_t i = 0; i < questions.size(); ++i) c.questions[i] = questions[i];
  // The count is taken from the list, so a shape can be added above without changing a number
  // here.
  c.count_text = content::QuestionCountText(static_cast<int>(questions.size()));
  return c;
}

TEST(QuiztoolSheet, ExportThenImportGivesTheCategoryBackByteForByte) {
  const content::CategoryRecord shapes = EditorShapes();
  const std::string csv = ToCsv(shapes);
  // Compares whole records, padding of the lines and empty questions included.
  EXPECT_EQ(FromCsv(csv), shapes);
  // One line of text where typing it gives the lines back, else the lines up to the last
  // that holds text, with no line break at the end.
  for (const std::string row :
       {"What is the capital of France and also a city of lights?,Paris,",
        "\"  indented\n\nlast line only\",", "\"Two lines\ntyped apart\",Tour\u00A0Eiffel,",
        "In which year did the painter Vincent van Gogh cut off a bit of his left ear?,1888,",
        "Two  blanks kept,", "\"\nonly line two\",", "Supercalifragilisticexpialidoc ious?,"}) {
    // The line end in front ties each text to the start of a row, and the comma at its end to the
    // end of the question cell, so a longer cell that merely contains the text does not pass.
    EXPECT_NE(csv.find("\r\n" + row), std::string::npos) << row << "\nin:\n" << csv;
  }
  // A line feed directly before a closing quote and comma would be a question cell with an empty
  // last line.
  EXPECT_EQ(csv.find("\n\","), std::string::npos) << csv;

  // The sample categories, as the editor loads them from the built program disk (drive Q here).
  ::setenv("TRIVIA_DRIVE_Q", TRIVIA_DISK_DIR, 1);
  // Counts the samples checked. Missing files are skipped below, so without this count the test
  // would pass on an empty disk.
  int samples = 0;
  for (char slot = '1'; slot <= '6'; ++slot) {
    // Not every slot has to hold a category; the round trip runs for those that exist.
    if (!std::filesystem::exists(std::filesystem::path(TRIVIA_DISK_DIR) /
                                 (std::string("Cat") + slot + ".trv")))
      continue;
    SCOPED_TRACE(slot);
    content::CategoryRecord sample;
    // Loads by drive and slot as for a real disk; the variable set above points drive Q at the
    // built folder.
    content::LoadCategory(content::CategoryFileName("Q", slot), sample);
    EXPECT_EQ(FromCsv(ToCsv(sample)), sample);
    ++samples;
  }
  ::unsetenv("TRIVIA_DRIVE_Q");
  EXPECT_GT(samples, 0);
}

TEST(QuiztoolSheet, ImportThenExportGivesTheSheetBack) {
  // The text is already in the form the export writes: lower-case titles, CRLF ends, and quotes
  // just where a comma, a quote mark, a line break or an outer blank needs them. Another valid
  // spelling, such as a quoted Paris, would import equally well but not come back the same.
  const std::string csv =
      "question,correct,wrong1,wrong2,wrong3\r\n"
      "What is the capital of France and also a city of lights?,Paris,London,\"Rome, "
      "Italy\",Berlin\r\n"
      "\"  indented\n\nlast line only\",1,2,3,4\r\n"
      "Où?,\" lead\",\"trail \",\"a \"\"quoted\"\" one\",Café ⌂ Ç\r\n"
      "\"Which river flows through Vienna, Budapest and Belgrade?\",Danube,Rhine,Elbe,Seine\r\n"
      "\"Two lines\ntyped apart\",Tour\u00A0Eiffel,100\u00A0m,c,d\r\n";
  // Together with the test before it, this shows that neither direction hides an error of the
  // other.
  EXPECT_EQ(ToCsv(FromCsv(csv)), csv);
}

// A cell and its written form, checked in both directions: the writer must give the second from
// the first, and the reader the first from the second.
struct GuardCase {
  const char* name;
  std::string cell;
  std::string written;  // the cell as CsvLine writes it, without the line end
};

// A cell a spreadsheet would take for a formula is written quoted with a ' in front, and read
// back without it; a cell that holds such a guard already gets one more. Other cells stay bare.
TEST(QuiztoolSheet, FormulaCellsAreGuardedAndComeBackAsTheyWere) {
  // A guard is added where the cell starts with =, +, -, @, a tab or a CR, or with a run of '
  // before such a sign. The second rule keeps the way back exact: "'-5" written as it stands would
  // be read as "-5", so it goes out as "''-5" and loses one mark on reading. "'tis" has no sign
  // behind its mark and stays as it is.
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
    // The second cell shows that a guard does not touch its neighbour, and it keeps the line of
    // the empty case from being blank.
    EXPECT_EQ(quiztool::CsvLine({c.cell, "x"}), c.written + ",x\r\n");
    std::vector<CsvRow> rows;
    std::string error;
    ASSERT_TRUE(quiztool::ReadCsv(c.written + ",x\r\n", rows, error)) << error;
    // Checked before the first row is read below; for the cell with a CR it also shows that a CR
    // inside quotes does not end the row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{c.cell, "x"}));
  }
  // A sheet saved by a spreadsheet may carry the guard bare; it comes off all the same.
  std::vector<CsvRow> rows;
  std::string error;
  ASSERT_TRUE(quiztool::ReadCsv("'-5,'=1+1,''@x,'a\r\n", rows, error)) << error;
  ASSERT_EQ(rows.size(), 1u);
  // One mark comes off where a sign follows, so "''@x" keeps its second, and "'a" was no guard and
  // stays whole.
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"-5", "=1+1", "'@x", "'a"}));
}

TEST(QuiztoolSheet, AnswersThatLookLikeFormulasSurviveTheRoundTrip) {
  content::CategoryRecord c = EditorShapes();
  // Each of the four signs stands at the start of an answer, which makes all four cells guarded
  // ones.
  c.questions[0].answers = {"-5", "+5", "=5", "@home"};
  // Here the question itself starts with a sign. Typed on end, "-- a dash first =and an equals"
  // would fill the first line to exactly 30 columns, so the cell has to carry a line break and its
  // second line starts with = inside the cell.
  c.questions[1].question = Lines("-- a dash first", "=and an equals sign");
  // These marks belong to the answers: "'-5" must come back with its mark, the bare "'" and "'tis"
  // get none, and the sign at the end of "5-" needs no guard.
  c.questions[2].answers = {"'-5", "'", "'tis", "5-"};
  const std::string csv = ToCsv(c);
  // This and the next check hold the written form. The round trip alone would also pass if no
  // guard were written and none taken off.
  EXPECT_NE(csv.find("\"'-5\",\"'+5\",\"'=5\",\"'@home\""), std::string::npos) << csv;
  EXPECT_NE(csv.find("\"''-5\",','tis,5-"), std::string::npos) << csv;
  // Guards are gone again after the import, and the shapes left unchanged above still come back
  // with them.
  EXPECT_EQ(FromCsv(csv), c);
}

}  // namespace
