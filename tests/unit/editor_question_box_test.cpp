// The question text box, driven by key scripts through the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/field_result.h"
#include "editor/question_box.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/screen_text.h"
#include "toolkit/graphics.h"

namespace {

using testing_support::AnyPixel;
using testing_support::AreaIs;
using testing_support::TextAt;

// Top left corner of the text as the tests pass it to the box. Column c of line l starts at x = 73
// + 8 * c, y = 79 + 12 * l, so a line of 30 columns covers x 73 to 312.
constexpr int kX = 73;
constexpr int kY = 79;
// Edit returns this through the same int as the field results, so it tells them apart only while
// no kField code used here has the value 1.
constexpr int kWaiting = 1;  // no field result: the script ran out while the box waited

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A question text as the box stores it: three lines filled with blanks to 30.
std::string Q(std::string l1, std::string l2 = "", std::string l3 = "") {
  // resize cuts as well as pads: a line given with more than 30 characters silently loses the
  // rest. The result always has 90 characters, so Q("") is 90 blanks and not the empty string that
  // an unused box gives back.
  l1.resize(30, ' ');
  l2.resize(30, ' ');
  l3.resize(30, ' ');
  return l1 + l2 + l3;
}

// 9 + 1 + 9 + 1 + 10 characters: a line that is full to column 29 and ends in a letter, so one
// more character in it has to push a word out.
const std::string kA30 = "aaaaaaaaa aaaaaaaaa aaaaaaaaaa";
const std::string kW40 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";  // one word of 40 letters

class QuestionBoxTest : public testing_support::HeadlessFixture {
 protected:
  // Hides the fixture's own Start. The screen is cleared after graphics start, so the pixel checks
  // below see only what the box drew. A failed ASSERT here leaves this helper, not the test that
  // called it.
  void Start(const std::string& keys) {
    ASSERT_NO_FATAL_FAILURE(HeadlessFixture::Start(keys));
    ASSERT_EQ(gfx::StartGraphics(), 0);
    platform::Screen().fill(0);
  }

  // Runs the box until it returns or the script has no more keys. The second case arrives as an
  // ExitRequest exception, which lets a test look at the screen as it stood while the box waited
  // for a key.
  int Edit(std::string& question) {
    try {
      return editor::EditQuestionText(kX, kY, question);
    } catch (const platform::ExitRequest& e) {
      // Any other exit code is reported as a failure, but the caller still gets kWaiting.
      EXPECT_EQ(e.code, platform::kExitScriptUsedUp);
      return kWaiting;
    }
  }

  // Counts the changes to 200 Hz in the sound log. The comparison adds 1 or 0, so the change that
  // ends a beep adds nothing.
  int Beeps() {
    int n = 0;
    for (const auto& [ms, hz] : testing_support::ToneChanges(SoundLog())) n += hz == 200;
    return n;
  }

  // The cursor under column c of line l (0-based): the rule row in sky blue.
  static bool CursorAt(int l, int c) {
    const int x = kX + 8 * c;
    return AreaIs(x, kY + 12 * l + 8, x + 7, kY + 12 * l + 8, 1);
  }
};

// One run of the box: the text handed in, the keys, and what must come back. The beep count stands
// last with a default of 0, so silent cases can leave it out.
struct BoxCase {
  const char* name;
  std::string before;
  std::string keys;
  int result;
  std::string after;
  int beeps = 0;
};

TEST_F(QuestionBoxTest, Editing) {
  const std::vector<BoxCase> cases = {
      {"leaving at once fills the lines to 90", "Who wrote it?!", "<Enter>", editor::kFieldEnter,
       Q("Who wrote it?!")},
      {"a question of blanks becomes empty", "   ", "<Enter>", editor::kFieldEnter, ""},
      {"Backspace on line 1, column 0 beeps", "abc", "<Backspace><Enter>", editor::kFieldEnter,
       Q("abc"), 1},
      {"overwrite", "abc", "X<Enter>", editor::kFieldEnter, Q("Xbc")},
      {"insert", "abc", "<Ins>XY<Enter>", editor::kFieldEnter, Q("XYabc")},
      {"a blank behind column 29 goes to line 2 without a reflow", "",
       Repeat("a", 30) + " b<Enter>", editor::kFieldEnter, Q(Repeat("a", 30), "b")},
      {"a letter behind column 29 takes its word to line 2", "",
       "aaaaaaaaa aaaaaaaaa bbbbbbbbbbcd<Enter>", editor::kFieldEnter,
       Q("aaaaaaaaa aaaaaaaaa", "bbbbbbbbbbcd")},
      {"Right from column 29 needs two presses for line 2", "", Repeat("<Right>", 31) + "X<Enter>",
       editor::kFieldEnter, Q("", "X")},
      {"Home and End", "abc", "<End>Z<Home>Y<Enter>", editor::kFieldEnter,
       Q("Ybc", "", Repeat(" ", 29) + "Z")},
      {"Down from line 2's separator goes to line 3, column 29", "",
       "<Down>" + Repeat("<Right>", 30) + "<Down>Z<Enter>", editor::kFieldEnter,
       Q("", "", Repeat(" ", 29) + "Z")},
      {"Up from line 2 goes to line 1", "", "<Down>X<Up>Y<Enter>", editor::kFieldEnter,
       Q(" Y", "X")},
      {"Left stops at the start", "", "<Left>X<Enter>", editor::kFieldEnter, Q("X")},
      {"Del pulls the words together", "abc def", "<Right><Right><Right><Del><Enter>",
       editor::kFieldEnter, Q("abcdef")},
      {"Backspace joins words", "abc def", "<Right><Right><Right><Right><Backspace><Enter>",
       editor::kFieldEnter, Q("abcdef")},
      {"inserting pushes words down", Q(kA30, "bbbbbbbbb bbbbbbbbb", "ccccccccc ccccccccc"),
       "<Ins>X<Enter>", editor::kFieldEnter,
       Q("Xaaaaaaaaa aaaaaaaaa", "aaaaaaaaaa bbbbbbbbb", "bbbbbbbbb ccccccccc ccccccccc")},
      // A typed character is never lost: a key without room beeps and changes nothing.
      {"inserting into a full box beeps and changes nothing",
       Q(kA30, "bbbbbbbbb bbbbbbbbb bbbbbbbbb", "ccccccccc ccccccccc cccccccc"), "<Ins>X<Enter>",
       editor::kFieldEnter,
       Q(kA30, "bbbbbbbbb bbbbbbbbb bbbbbbbbb", "ccccccccc ccccccccc cccccccc"), 1},
      {"a word of 40 letters runs on from line 1 into line 2 with every letter", "",
       kW40 + "<Enter>", editor::kFieldEnter, Q(kW40.substr(0, 30), kW40.substr(30))},
      {"inserting into a full line of one word carries its last letter to line 2",
       kW40.substr(0, 30), "<Right><Right><Right><Right><Right><Ins>X<Enter>", editor::kFieldEnter,
       Q(kW40.substr(0, 5) + "X" + kW40.substr(5, 24), kW40.substr(29, 1))},
      {"a character typed behind the last column beeps and changes nothing", Q(kA30, kA30, kA30),
       "<End>XY<Enter>", editor::kFieldEnter, Q(kA30, kA30, "aaaaaaaaa aaaaaaaaa aaaaaaaaaX"), 1},
      {"Backspace behind the last column takes the character typed last", Q(kA30, kA30, kA30),
       "<End>X<Backspace>Y<Enter>", editor::kFieldEnter,
       Q(kA30, kA30, "aaaaaaaaa aaaaaaaaa aaaaaaaaaY")},
      {"a blank typed behind the last column beeps", Q(kA30, kA30, kA30), "<End>X <Enter>",
       editor::kFieldEnter, Q(kA30, kA30, "aaaaaaaaa aaaaaaaaa aaaaaaaaaX"), 1},
      {"code 128 is typed", "", "<code 128><Enter>", editor::kFieldEnter, Q("\x80")},
      // Every character the PC set and the font have, stored as its PC code; the words wrap
      // with their accented letters as with any other.
      {"accented letters", "", "\u00c7a \u00e9t\u00e9 ni\u00f1o<Enter>", editor::kFieldEnter,
       Q("\x80"
         "a \x82t\x82 ni\xA4o")},
      {"an accented word wraps whole", "",
       Repeat("a", 25) + " \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9<Enter>", editor::kFieldEnter,
       Q(Repeat("a", 25), "\x82\x82\x82\x82\x82\x82")},
      {"a character the PC set lacks beeps and is not typed", "abc", "\u20ac<Ins>\u0142x<Enter>",
       editor::kFieldEnter, Q("xabc"), 2},
      {"a PC code the font has no glyph for beeps", "abc", "<code 169>x<Enter>",
       editor::kFieldEnter, Q("xbc"), 1},
      {"other keys do nothing, without a beep", "", "<code 1><PgUp><PgDn><F4>X<Enter>",
       editor::kFieldEnter, Q("X")},
      {"F1 shows the help and editing goes on", "", "<F1>X<Enter>", editor::kFieldEnter, Q("X")},
      {"Esc keeps the edits", "abc", "X<Esc>", editor::kFieldEsc, Q("Xbc")},
      {"the window's close asks as Esc does", "abc", "X<ext 240>", editor::kFieldEsc, Q("Xbc")},
      {"Up on line 1", "", "<Up>", editor::kFieldUp, ""},
      {"Down on line 3", "", "<Down><Down><Down>", editor::kFieldDown, ""},
      {"F2", "", "<F2>", editor::kFieldReview, ""},
      {"F3", "", "<F3>", editor::kFieldDiskMenu, ""},
      {"Tab", "", "<Tab>", editor::kFieldTab, ""},
      {"Shift+Tab", "", "<Shift+Tab>", editor::kFieldShiftTab, ""},
      {"Ctrl+Home", "", "<Ctrl+Home>", editor::kFieldCtrlHome, ""},
      {"Ctrl+End", "", "<Ctrl+End>", editor::kFieldCtrlEnd, ""},
      {"Alt+S", "", "<Alt+S>", editor::kFieldAltS, ""},
      {"an extended key with the code of Enter leaves without a result", "x", "<ext 13>",
       editor::kFieldNone, Q("x")},
  };
  // All cases share one fixture object, so each one starts and tears down its own session. The
  // checks are EXPECT, not ASSERT, because leaving the loop early would skip the remaining cases.
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.keys);
    // The box edits the string in place, while the table entry is const, so each run works on a
    // copy.
    std::string question = c.before;
    EXPECT_EQ(Edit(question), c.result);
    EXPECT_EQ(question, c.after);
    EXPECT_EQ(Beeps(), c.beeps);
    // The framework calls TearDown once more after the test body, so it has to stand being called
    // twice.
    TearDown();
  }
}

TEST_F(QuestionBoxTest, UsesKeysTypedAhead) {
  Start("<ahead>X<Enter>");
  // The keys must already be waiting before the box opens. The test fails if the box drops pending
  // input on entry, because X would then be missing from the text.
  ASSERT_TRUE(platform::KeyPressed());
  std::string question;
  // Called without Edit, because the script must end in a result here; a box that still waited
  // would throw out of the test.
  EXPECT_EQ(editor::EditQuestionText(kX, kY, question), editor::kFieldEnter);
  EXPECT_EQ(question, Q("X"));
}

TEST_F(QuestionBoxTest, LinesAndCursor) {
  // Overwrite: a one-row cursor under the next column; the rule row it left is orange again.
  Start("ab<Down>");
  std::string question = Q("abc", "def", "ghi");
  EXPECT_EQ(Edit(question), kWaiting);
  EXPECT_TRUE(TextAt(kX, kY, "abc", 3));
  EXPECT_TRUE(TextAt(kX, kY + 12, "def", 3));
  EXPECT_TRUE(TextAt(kX, kY + 24, "ghi", 3));
  EXPECT_TRUE(CursorAt(1, 2));
  EXPECT_TRUE(AreaIs(kX + 16, kY + 9, kX + 23, kY + 10, 0));
  EXPECT_TRUE(AreaIs(kX + 16, kY + 8, kX + 23, kY + 8, 2));

  // Insert: three rows thick; leaving insert mode restores the two lower rows to black.
  Start("<Ins>");
  EXPECT_EQ(Edit(question), kWaiting);
  // Rows 8 to 10 under column 0 are the rule row and the two below it. CursorAt looks at the rule
  // row alone and could not tell the two modes apart.
  EXPECT_TRUE(AreaIs(kX, kY + 8, kX + 7, kY + 10, 1));
  Start("<Ins>x<Ins>");
  EXPECT_EQ(Edit(question), kWaiting);
  EXPECT_TRUE(CursorAt(0, 1));
  // Typing x moved the cursor to column 1, so the cleared rows are looked for there and not at
  // column 0.
  EXPECT_TRUE(AreaIs(kX + 8, kY + 9, kX + 8 + 7, kY + 10, 0));

  // On a separator position no cursor is drawn.
  Start(Repeat("<Right>", 30));
  EXPECT_EQ(Edit(question), kWaiting);
  // Searches the whole 320 by 200 screen for colour 1. This works because Start blanked the screen
  // and the box draws nothing else in that colour.
  EXPECT_FALSE(AnyPixel(0, 0, 319, 199, 1));
}

TEST_F(QuestionBoxTest, HelpOverlay) {
  // The script ends while the help waits for a key, so the overlay is still on the screen when the
  // checks run.
  Start("<F1>");
  std::string question;
  EXPECT_EQ(Edit(question), kWaiting);
  EXPECT_TRUE(TextAt(110, 4, "Text Mode Instructions", 3));
  EXPECT_TRUE(TextAt(75, 20, " F2 - Review mode", 3));
  EXPECT_TRUE(TextAt(75, 50, "Ins - Insert text", 3));
  EXPECT_TRUE(TextAt(246, 40, " \x1B\x1A\x18\x19", 3));
  EXPECT_TRUE(AreaIs(71, 7, 107, 7, 1));     // the box's top edge, open for the heading
  EXPECT_TRUE(AreaIs(240, 18, 298, 18, 1));  // the frame of the cursor-key legend
  // The help draws its frames in colour 1 but must leave the drawing colour at 3.
  EXPECT_EQ(gfx::DrawColour(), 3);
}

}  // namespace
