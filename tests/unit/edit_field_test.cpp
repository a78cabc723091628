// The text entry field, driven by key scripts through the headless backend.
#include "toolkit/edit_field.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/screen_text.h"
#include "toolkit/graphics.h"

namespace {
using testing_support::AnyPixel;
using testing_support::AreaIs;
using toolkit::FieldForm;

constexpr int kX = 100;
constexpr int kY = 50;

class EditFieldTest : public testing_support::HeadlessFixture {
 protected:
  void Start(const std::string& keys) {
    ASSERT_NO_FATAL_FAILURE(HeadlessFixture::Start(keys));
    ASSERT_EQ(gfx::StartGraphics(), 0);
    platform::Screen().fill(0);
  }

  // Runs the field; -1 when the script ran out while it waited (the screen then shows the
  // field waiting for a key).
  int Edit(std::string& text, int max_length, FieldForm form) {
    try {
      return toolkit::EditField(kX, kY, max_length, text, form);
    } catch (const platform::ExitRequest& e) {
      EXPECT_EQ(e.code, platform::kExitScriptUsedUp);
      return -1;
    }
  }

  int Beeps() {
    int n = 0;
    const auto log = testing_support::ToneChanges(SoundLog());
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (log[i].second == 200) {
        ++n;
        EXPECT_TRUE(i + 1 < log.size() && log[i + 1].second == 0 &&
                    log[i + 1].first - log[i].first == 40);
      }
    }
    return n;
  }

  // The cursor block after n characters.
  static bool CursorAt(int n) { return AreaIs(kX + 8 * n, kY - 2, kX + 8 * n + 8, kY + 5, 3); }
  static bool CellBlank(int n) { return AreaIs(kX + 8 * n, kY - 2, kX + 8 * n + 7, kY + 5, 0); }
};

struct TypingCase {
  const char* name;
  FieldForm form;
  std::string before;
  int max_length;
  std::string keys;
  int result;
  std::string after;
  int beeps;
};

TEST_F(EditFieldTest, Typing) {
  const std::vector<TypingCase> cases = {
      {"game capitalises the first letter", FieldForm::Game, "", 10, "bob<Enter>", 1, "Bob", 0},
      {"game: blank first keeps letters small", FieldForm::Game, "", 10, " bob<Enter>", 1, " bob",
       0},
      {"game: capital again after deleting all", FieldForm::Game, "", 10,
       "bo<Backspace><Backspace>bob<Enter>", 1, "Bob", 0},
      {"game: text passed in keeps its first letter", FieldForm::Game, "bob", 10, "x<Enter>", 1,
       "bobx", 0},
      {"game: only a-z are capitalised", FieldForm::Game, "", 10, "1a<Enter>", 1, "1a", 0},
      {"editor never capitalises", FieldForm::Editor, "", 10, "bob<Enter>", 1, "bob", 0},
      {"editor after deleting all", FieldForm::Editor, "x", 10, "<Backspace>bob<Enter>", 1, "bob",
       0},
      {"backspace on empty beeps", FieldForm::Game, "", 10, "<Backspace><Enter>", 1, "", 1},
      {"backspace removes the last", FieldForm::Editor, "abc", 10, "<Backspace><Enter>", 1, "ab",
       0},
      {"full text beeps and appends nothing", FieldForm::Editor, "", 3, "abcde<Enter>", 1, "abc",
       2},
      {"full text in the game form", FieldForm::Game, "", 3, "abcd<Enter>", 1, "Abc", 1},
      {"Esc restores the text", FieldForm::Game, "Old", 10, "<Backspace><Backspace>xyz<Esc>", 0,
       "Old", 0},
      {"Esc on an empty field", FieldForm::Editor, "", 10, "abc<Esc>", 0, "", 0},
      {"extended keys type their scan code", FieldForm::Editor, "", 10,
       "<Left><Right><Up><Down><Del><F1><Enter>", 1, "KMHPS;", 0},
      {"scan codes below 32 or above 127 do nothing", FieldForm::Editor, "", 10,
       "<Shift+Tab><ext 128><ext 200>a<Enter>", 1, "a", 0},
      {"127 is typed like any other", FieldForm::Editor, "", 10, "<code 127><Enter>", 1, "\x7F", 0},
      {"control codes do nothing", FieldForm::Editor, "", 10, "<Tab><code 1><code 31>a<Enter>", 1,
       "a", 0},
      // The PC set's characters, typed as UTF-8 or by their codes, are stored as PC codes.
      {"accented letters", FieldForm::Editor, "", 10, "\u00e9\u00f1\u00c7<code 130>\u00bf<Enter>",
       1, "\x82\xA4\x80\x82\xA8", 0},
      {"lines and Greek the font draws; 255, no key to the key waits, passed over",
       FieldForm::Editor, "", 10, "<code 201><code 255><code 224><Enter>", 1, "\xC9\xE0", 0},
      {"a typed no-break space is a blank", FieldForm::Editor, "", 10, "a\u00a0b<Enter>", 1, "a b",
       0},
      {"a character the PC set lacks beeps", FieldForm::Editor, "", 10,
       "a\u20ac\u0142\u4e2db<Enter>", 1, "ab", 3},
      {"a PC code the font has no glyph for beeps", FieldForm::Editor, "", 10,
       "<code 158><code 240>x<Enter>", 1, "x", 2},
      {"a full field beeps at an accented letter too", FieldForm::Editor, "", 2,
       "\u00e9\u00e9\u00e9<Enter>", 1, "\x82\x82", 1},
      {"game capitalises a first letter the PC set has a capital of", FieldForm::Game, "", 10,
       "\u00e9mile<Enter>", 1, "\x90mile", 0},
      {"game: n tilde and c cedilla too", FieldForm::Game, "", 10,
       "\u00f1<Backspace>\u00e7a<Enter>", 1,
       "\x80"
       "a",
       0},
      {"game: a letter without a PC capital stays", FieldForm::Game, "", 10, "\u00e8ve<Enter>", 1,
       "\x8Ave", 0},
      {"blank and symbols", FieldForm::Editor, "", 10, "a b!<lt><Enter>", 1, "a b!<", 0},
      {"longer text passed in: only deleting", FieldForm::Editor, "abcdef", 3,
       "x<Backspace><Backspace><Backspace>y<Backspace>yz<Enter>", 1, "aby", 3},
      {"max length 0", FieldForm::Game, "", 0, "a<Backspace><Enter>", 1, "", 2},
      {"negative max length", FieldForm::Editor, "", -5, "a<Enter>", 1, "", 1},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.keys);
    std::string text = c.before;
    EXPECT_EQ(Edit(text, c.max_length, c.form), c.result);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(Beeps(), c.beeps);
    TearDown();
  }
}

TEST_F(EditFieldTest, UsesKeysTypedAhead) {
  Start("<ahead>bob<Enter>");
  // The first key arrives before the field starts and waits in the keyboard buffer.
  ASSERT_TRUE(platform::KeyPressed());
  std::string text;
  EXPECT_EQ(toolkit::EditField(kX, kY, 10, text, FieldForm::Game), 1);
  EXPECT_EQ(text, "Bob");
}

TEST_F(EditFieldTest, DrawsTextAndCursorWhileWaiting) {
  Start("bo");
  std::string text;
  EXPECT_EQ(Edit(text, 10, FieldForm::Game), -1);
  EXPECT_EQ(text, "Bo");
  EXPECT_TRUE(AnyPixel(kX, kY - 2, kX + 7, kY + 5, 3));       // "B"
  EXPECT_TRUE(AnyPixel(kX + 8, kY - 2, kX + 15, kY + 5, 3));  // "o"
  EXPECT_TRUE(CursorAt(2));
  // Nothing outside the text and the cursor, and only colour 3 is drawn.
  EXPECT_TRUE(AreaIs(kX + 25, kY - 2, kX + 40, kY + 5, 0));
  EXPECT_TRUE(AreaIs(kX, kY - 4, kX + 40, kY - 3, 0));
  EXPECT_TRUE(AreaIs(kX, kY + 6, kX + 40, kY + 8, 0));
  EXPECT_FALSE(AnyPixel(0, 0, 319, 199, 1));
  EXPECT_FALSE(AnyPixel(0, 0, 319, 199, 2));
}

TEST_F(EditFieldTest, RemovedCharacterIsCoveredByTheCursorThenErased) {
  Start("ab<Backspace>");
  std::string text;
  EXPECT_EQ(Edit(text, 10, FieldForm::Editor), -1);
  EXPECT_EQ(text, "a");
  EXPECT_TRUE(CursorAt(1));  // over the cell of the removed "b"
  // The old cursor block (cell 2 and one column more) is gone, but for the column the new
  // block reaches into.
  EXPECT_TRUE(AreaIs(kX + 17, kY - 2, kX + 24, kY + 5, 0));

  Start("ab<Backspace>x");
  text.clear();
  EXPECT_EQ(Edit(text, 10, FieldForm::Editor), -1);
  EXPECT_EQ(text, "ax");
  EXPECT_TRUE(CursorAt(2));
  EXPECT_FALSE(AreaIs(kX + 8, kY - 2, kX + 15, kY + 5, 3));  // "x" shows, not a block
}

TEST_F(EditFieldTest, FullTextCursorByForm) {
  // Game: the cursor stays, just after the last character.
  Start("abc");
  std::string text;
  EXPECT_EQ(Edit(text, 3, FieldForm::Game), -1);
  EXPECT_TRUE(CursorAt(3));

  // Editor: no cursor while full; the one drawn before the last key is erased.
  Start("abc");
  text.clear();
  EXPECT_EQ(Edit(text, 3, FieldForm::Editor), -1);
  EXPECT_EQ(text, "abc");
  EXPECT_TRUE(CellBlank(3));
  EXPECT_TRUE(AreaIs(kX + 32, kY - 2, kX + 32, kY + 5, 0));

  // And it comes back when a character is removed.
  Start("abc<Backspace>");
  text.clear();
  EXPECT_EQ(Edit(text, 3, FieldForm::Editor), -1);
  EXPECT_TRUE(CursorAt(2));
}

TEST_F(EditFieldTest, OnReturnTheCursorIsErasedAndColoursAreSet) {
  for (FieldForm form : {FieldForm::Game, FieldForm::Editor}) {
    Start("ab<Esc>");
    std::string text = "X";
    EXPECT_EQ(Edit(text, 3, form), 0);
    EXPECT_EQ(text, "X");
    // The screen keeps the edited text as last drawn ("Xab"), without a cursor.
    EXPECT_TRUE(AnyPixel(kX + 16, kY - 2, kX + 23, kY + 5, 3));
    EXPECT_FALSE(AreaIs(kX + 16, kY - 2, kX + 23, kY + 5, 3));
    EXPECT_TRUE(CellBlank(3));
    EXPECT_EQ(gfx::DrawColour(), 3);
    EXPECT_EQ(gfx::FillColour(), 0);
    TearDown();
  }
}

}  // namespace
