// The answer line editor, driven by key scripts through the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/answer_line.h"
#include "editor/field_result.h"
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

// Feeds key scripts to the answer line editor and checks the result code, the text left in the
// caller's string, the beeps and the pixels. Start must come before Edit, since it loads the
// script, starts graphics and clears the screen. Edit turns the exit raised by a used-up script
// into kWaiting, which lets the drawing test look at the screen in the middle of an edit.
constexpr int kX = 73;
constexpr int kY = 133;
// Columns run from 0 to 27, at 8 pixels each; the cursor goes no further than column 27, even when
// the line is full.
constexpr int kMax = 28;
// This must differ from the kField values, or a used-up script would pass for a real result.
constexpr int kWaiting = 1;  // no field result: the script ran out while the editor waited

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kFull = "abcdefghijklmnopqrstuvwxyz01";  // 28 characters

class AnswerLineTest : public testing_support::HeadlessFixture {
 protected:
  void Start(const std::string& keys) {
    ASSERT_NO_FATAL_FAILURE(HeadlessFixture::Start(keys));
    ASSERT_EQ(gfx::StartGraphics(), 0);
    platform::Screen().fill(0);
  }

  int Edit(std::string& answer) {
    try {
      return editor::EditAnswerLine(kX, kY, kMax, answer);
    } catch (const platform::ExitRequest& e) {
      EXPECT_EQ(e.code, platform::kExitScriptUsedUp);
      return kWaiting;
    }
  }

  // Counts the changes to 200 Hz, so the change that ends a beep adds nothing.
  int Beeps() {
    int n = 0;
    for (const auto& [ms, hz] : testing_support::ToneChanges(SoundLog())) n += hz == 200;
    return n;
  }

  // The overwrite cursor is one row of colour 1 right below the eight text rows. Column 3 gives x
  // = 73 + 24 = 97 to 104, on row 141.
  static bool CursorAt(int c) {
    const int x = kX + 8 * c;
    return AreaIs(x, kY + 8, x + 7, kY + 8, 1);
  }
};

struct LineCase {
  const char* name;
  std::string before;
  std::string keys;
  int result;
  std::string after;
  int beeps = 0;
};

TEST_F(AnswerLineTest, Editing) {
  // On a full line the cursor stays on the last character. Typing kFull and then YZ puts Y over
  // the 1 in column 27 and Z over the Y; Backspace there removes the character under the cursor,
  // not the one before it. Insert mode refuses a full line with a beep. Esc gives back the text
  // passed in, even when it is longer than the field, while the close key returns the same result
  // but keeps the edits.
  const std::vector<LineCase> cases = {
      {"Enter keeps the answer", "Paris", "<Enter>", editor::kFieldEnter, "Paris"},
      {"overwrite", "abc", "X<Enter>", editor::kFieldEnter, "Xbc"},
      {"typing at the end appends", "abc", "<End>d<Enter>", editor::kFieldEnter, "abcd"},
      {"insert", "abc", "<Right><Ins>XY<Enter>", editor::kFieldEnter, "aXYbc"},
      {"Esc drops the changes", "abc", "XY<Esc>", editor::kFieldEsc, "abc"},
      {"the window's close asks as Esc does but keeps the changes", "abc", "XY<ext 240>",
       editor::kFieldEsc, "XYc"},
      {"a long answer is cut when left", Repeat("x", 30), "<Enter>", editor::kFieldEnter,
       Repeat("x", 28)},
      {"a long answer stays on Esc", Repeat("x", 30), "<Esc>", editor::kFieldEsc, Repeat("x", 30)},
      {"typing a full line replaces the last character again", "", kFull + "YZ<Enter>",
       editor::kFieldEnter, kFull.substr(0, 27) + "Z"},
      {"insert into a full line beeps", kFull, "<Ins>X<Enter>", editor::kFieldEnter, kFull, 1},
      {"Backspace on the last character of a full line removes it", kFull,
       "<End><Backspace>X<Enter>", editor::kFieldEnter, kFull.substr(0, 27) + "X"},
      {"Right and End stop at column 27", kFull, Repeat("<Right>", 30) + "X<End>Y<Enter>",
       editor::kFieldEnter, kFull.substr(0, 27) + "Y"},
      {"Right stops behind the text", "ab", "<Right><Right><Right>X<Enter>", editor::kFieldEnter,
       "abX"},
      {"Backspace removes before the cursor", "abc", "<End><Left><Backspace><Enter>",
       editor::kFieldEnter, "ac"},
      {"Backspace at column 0 beeps", "abc", "<Backspace><Enter>", editor::kFieldEnter, "abc", 1},
      {"Backspace in an empty line beeps", "", "<Backspace><Enter>", editor::kFieldEnter, "", 1},
      {"Del removes under the cursor", "abc", "<Del><Enter>", editor::kFieldEnter, "bc"},
      {"Del behind the text beeps", "abc", "<End><Del><Enter>", editor::kFieldEnter, "abc", 1},
      {"Del in an empty line beeps", "", "<Del><Enter>", editor::kFieldEnter, "", 1},
      {"Home", "abc", "<End><Home>X<Enter>", editor::kFieldEnter, "Xbc"},
      {"code 128 is typed", "", "<code 128><Enter>", editor::kFieldEnter, "\x80"},
      // Every character the PC set and the font have, stored as its PC code.
      {"accented letters", "", "\u00e9\u00f1\u00c7<code 225><Enter>", editor::kFieldEnter,
       "\x82\xA4\x80\xE1"},
      {"an accented letter inserted into a full line beeps", kFull, "<Ins>\u00e9<Enter>",
       editor::kFieldEnter, kFull, 1},
      {"a character the PC set lacks beeps and is not typed", "ab", "\u20ac<Right>\u00fc<Enter>",
       editor::kFieldEnter, "a\x81", 1},
      {"a PC code the font has no glyph for beeps", "", "<code 236>x<Enter>", editor::kFieldEnter,
       "x", 1},
      {"other keys beep", "", "<code 1><PgUp><F4>X<Enter>", editor::kFieldEnter, "X", 3},
      {"F1 shows the help and editing goes on", "", "<F1>X<Enter>", editor::kFieldEnter, "X"},
      {"Up", "a", "b<Up>", editor::kFieldUp, "b"},
      {"Down", "a", "<Down>", editor::kFieldDown, "a"},
      {"F2", "a", "<F2>", editor::kFieldReview, "a"},
      {"F3", "a", "<F3>", editor::kFieldDiskMenu, "a"},
      {"Tab beeps and leaves", "a", "b<Tab>", editor::kFieldTab, "b", 1},
      {"Shift+Tab beeps and leaves", "a", "<Shift+Tab>", editor::kFieldShiftTab, "a", 1},
      {"Ctrl+Home beeps and leaves", "a", "<Ctrl+Home>", editor::kFieldCtrlHome, "a", 1},
      {"Ctrl+End beeps and leaves", "a", "<Ctrl+End>", editor::kFieldCtrlEnd, "a", 1},
      {"Alt+S beeps and leaves", "a", "<Alt+S>", editor::kFieldAltS, "a", 1},
      {"an extended key with the code of Esc leaves, keeping the edits", "a", "b<ext 27>",
       editor::kFieldNone, "b", 1},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.keys);
    std::string answer = c.before;
    EXPECT_EQ(Edit(answer), c.result);
    EXPECT_EQ(answer, c.after);
    EXPECT_EQ(Beeps(), c.beeps);
    // Ends this row's session by hand. The test framework calls TearDown once more after the test
    // body, so it must bear being run twice.
    TearDown();
  }
}

TEST_F(AnswerLineTest, KeysTypedAheadAreLost) {
  Start("<ahead>X<Enter>");
  // The X has to be waiting before the editor starts, or the test would prove nothing. Had it been
  // read, the answer would be "Xbc"; the Enter comes later and still counts.
  ASSERT_TRUE(platform::KeyPressed());
  std::string answer = "abc";
  EXPECT_EQ(Edit(answer), editor::kFieldEnter);
  EXPECT_EQ(answer, "abc");
}

TEST_F(AnswerLineTest, LineAndCursor) {
  // Text, black to the end of the field, the cursor on the rule row.
  Start("<End>");
  // Start left the screen black, so another colour is needed to tell black drawn by the editor
  // from black already there. Colour 2 must also show on the rule row below column 0, once the
  // cursor is at column 3.
  platform::Screen().fill(2);
  std::string answer = "abc";
  EXPECT_EQ(Edit(answer), kWaiting);
  EXPECT_TRUE(TextAt(kX, kY, "abc", 3));
  EXPECT_TRUE(AreaIs(kX + 24, kY, kX + 8 * kMax, kY + 7, 0));
  EXPECT_TRUE(CursorAt(3));
  EXPECT_TRUE(AreaIs(kX, kY + 8, kX + 7, kY + 8, 2));

  // A shorter text leaves no trace of the removed characters; insert mode's cursor is three
  // rows thick.
  Start("<Del><Del><Ins>");
  answer = "abc";
  EXPECT_EQ(Edit(answer), kWaiting);
  EXPECT_TRUE(TextAt(kX, kY, "c", 3));
  EXPECT_FALSE(AnyPixel(kX + 8, kY, kX + 8 * kMax, kY + 7, 3));
  // Del leaves the cursor where it is, so after removing a and b it still stands in column 0, now
  // below the c.
  EXPECT_TRUE(AreaIs(kX, kY + 8, kX + 7, kY + 10, 1));

  // Overwriting erases the old character before drawing the new one.
  Start("o");
  answer = "abc";
  EXPECT_EQ(Edit(answer), kWaiting);
  EXPECT_TRUE(TextAt(kX, kY, "obc", 3));
}

}  // namespace
