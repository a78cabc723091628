// The question editor's text mode, review mode and disk menu, run in-process on the editor state
// with key scripts through the headless backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/disk_menu.h"
#include "editor/editor_state.h"
#include "editor/question_editor.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/video.h"
#include "tests/support/headless_session.h"
#include "tests/support/screen_text.h"
#include "toolkit/graphics.h"

namespace {

using testing_support::AreaIs;
using testing_support::ReadFile;
using testing_support::TextAt;
using testing_support::WriteFile;

// Each rule lies 8 pixels below the top of its text: 79 + 8 for the question, 133 + 8 for the
// right answer, then steps of 12. The question has three lines, but only the rule of its first
// line is listed.
constexpr int kFieldRuleY[5] = {87, 141, 153, 165, 177};  // the rule rows of the five fields

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A record that passes the content check: no blank text and four different answers. Complete(5)
// has the question "Question 5" and the answers "Right 5", "Wrong A5", "Wrong B5" and "Wrong C5".
content::QuestionRecord Complete(int i) {
  const std::string n = std::to_string(i);
  return {"Question " + n, {"Right " + n, "Wrong A" + n, "Wrong B" + n, "Wrong C" + n}};
}

// Runs the editor against a folder that plays drive Q. Disk files, the TRIVIA_DRIVE_Q variable and
// the global editor state have to agree, so Start and MakeDisk set them up to match.
class QuestionEditorTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override { MakeDisk(); }
  // The variable belongs to the process and would outlive the fixture, so it is taken back here
  // and set again by each Start.
  void TearDown() override {
    HeadlessFixture::TearDown();
    ::unsetenv("TRIVIA_DRIVE_Q");
  }

  // Drive Q: a data disk with Birds in slot 1.
  void MakeDisk() {
    // Does not fail when the folder exists, but it needs disk_ not to be a plain file. Tests that
    // turn it into one remove it before they call this again.
    std::filesystem::create_directories(disk_);
    // Six lines, one for each category slot; an empty line is a free slot. With Birds in slot 1, a
    // new category goes to slot 2 and its questions to Cat2.trv.
    WriteFile(disk_ / "CATEGORY.TRV", "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
    WriteFile(disk_ / "DISKNAME.TRV", "Quiz\r\n");
  }

  // A new category "Capitals" whose first `filled` questions are complete.
  void Start(const std::string& keys, int filled = 0) {
    ASSERT_NO_FATAL_FAILURE(HeadlessFixture::Start(keys));
    ASSERT_EQ(gfx::StartGraphics(), 0);
    platform::Screen().fill(0);
    ::setenv("TRIVIA_DRIVE_Q", disk_.c_str(), 1);
    editor::EditorState& state = editor::State();
    // The state is global and survives a run, so it is replaced whole; otherwise the current
    // question or review mode of the last case would leak into the next. Whatever a test changes
    // in the state must therefore be set after Start, or it is lost.
    state = editor::EditorState{};
    state.data_drive = "Q";
    state.category_list.names[0] = "Birds";
    // Must equal the name in DISKNAME.TRV, since a save to a disk with a different name is refused
    // as the wrong disk.
    state.disk_name = "Quiz";
    state.category_name = "Capitals";
    // Records above `filled` stay empty. With filled = 3, question 4 is the first empty one.
    for (int i = 1; i <= filled; ++i) Question(i) = Complete(i);
  }

  // Question numbers count from 1 and the array from 0. The reference points into the global
  // state, so writing through it changes what the editor sees.
  static content::QuestionRecord& Question(int i) {
    return editor::State().category.questions[static_cast<std::size_t>(i - 1)];
  }

  // True when the editor returned; false when the script ran out while it waited.
  static bool Run() {
    // The script running out is the normal end for a test that wants to see a screen: the
    // exception leaves the editor in the middle of its wait, with state and picture as they were.
    try {
      editor::RunQuestionEditor();
      return true;
    } catch (const platform::ExitRequest& e) {
      EXPECT_EQ(e.code, platform::kExitScriptUsedUp);
      return false;
    }
  }

  // The field (1..5) whose cursor stands in column 0, or 0.
  static int CursorField() {
    for (int f = 0; f < 5; ++f) {
      if (AreaIs(73, kFieldRuleY[f], 80, kFieldRuleY[f], 1)) return f + 1;
    }
    return 0;
  }

  // Looks for the category name too, so a screen drawn only in part does not pass.
  static bool TextModeShown() {
    return TextAt(90, 30, "Type question and answers.", 3) &&
           TextAt(100, 55, "Category: Capitals", 3);
  }
  static bool ReviewShown() { return TextAt(85, 30, "Press arrow keys to review.", 3); }
  static bool DiskMenuShown() { return TextAt(103, 58, "1  Save category to disk", 3); }

  // Built from dir_, a member of the base class, which is ready before this initializer runs.
  std::filesystem::path disk_ = dir_ / "disk";
};

// The start position and keys of one script, with the question and field it must end on. Fields
// count from 1, the question text, to 5, wrong answer 3.
struct MoveCase {
  const char* name;
  int filled;
  int start_question;
  std::string keys;
  int question;
  int field;
};

TEST_F(QuestionEditorTest, MovesBetweenFieldsAndQuestions) {
  // A record has five fields, so five Enters from the question text go through all of them and
  // leave wrong answer 3. Where that leads depends on the record: an empty question 1 starts again
  // at its own text, a filled one gives way to question 2.
  const std::string kToNext = Repeat("<Enter>", 5);
  // In the case of Esc and No, F1 comes first to cover part of the screen with help, so the test
  // fails unless the return draws the screen again. In the review case the field and the question
  // are kept apart: Enter chooses field 2, two Rights in review reach question 3, and F2 comes
  // back to field 2 of question 3.
  const std::vector<MoveCase> cases = {
      {"Enter: next field", 0, 1, "<Enter>", 1, 2},
      {"Enter on wrong answer 3 of an empty record: its question text", 0, 1, kToNext, 1, 1},
      {"Enter on wrong answer 3 of a filled record: the next question", 3, 1, kToNext, 2, 1},
      {"Enter on wrong answer 3 of question 50 stays there", 50, 50, kToNext, 50, 5},
      {"Down through the question lines into the answers", 0, 1, "<Down><Down><Down>", 1, 2},
      {"Down from an answer", 0, 1, "<Enter><Down>", 1, 3},
      {"Up from an answer", 0, 1, "<Enter><Enter><Up>", 1, 2},
      {"Up on question 1's text starts it again", 0, 1, "<Up>", 1, 1},
      {"Up on a question text: the previous question's text", 3, 5, "<Up>", 4, 1},
      {"an extended Enter starts the field again", 0, 1, "<Enter><ext 13>", 1, 2},
      {"Tab as Enter", 3, 1, Repeat("<Tab>", 5), 2, 1},
      {"Shift+Tab from an answer", 0, 1, "<Enter><Enter><Shift+Tab>", 1, 2},
      {"Shift+Tab from a question text: wrong answer 3 before it", 3, 2, "<Shift+Tab>", 1, 5},
      {"Shift+Tab on question 1's text stays", 0, 1, "<Shift+Tab>", 1, 1},
      {"Ctrl+End: wrong answer 3", 0, 1, "<Ctrl+End>", 1, 5},
      {"Ctrl+Home: the question text", 0, 1, "<Enter><Enter><Ctrl+Home>", 1, 1},
      {"Esc and No: the whole screen again, the same field", 0, 1, "<Enter><Enter><F1><Esc>2", 1,
       3},
      {"review and back: the same field on the question review left", 3, 1,
       "<Enter><F2><Right><Right><F2>", 3, 2},
      {"disk menu, continue editing: the same field", 0, 1, "<Enter><F3>3", 1, 2},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.keys, c.filled);
    // Has to follow Start, which resets the current question along with the rest of the state.
    editor::State().current_question = c.start_question;
    EXPECT_FALSE(Run());
    EXPECT_EQ(editor::State().current_question, c.question);
    // Because CursorField sees column 0 only, this also checks that the field is entered at its
    // start.
    EXPECT_EQ(CursorField(), c.field);
    EXPECT_TRUE(TextModeShown());
    EXPECT_FALSE(editor::State().review_mode);
    TearDown();
  }
}

// There is no question 51: Enter, Tab or Down on question 50's last answer beeps and stays
// there, where a question typed on would otherwise overwrite question 50's text.
TEST_F(QuestionEditorTest, AfterTheLastQuestionThereIsNoNext) {
  struct Key {
    const char* key;
    int beeps;  // Tab beeps in an answer before it moves on
  };
  for (const Key& k : {Key{"<Enter>", 1}, Key{"<Tab>", 2}, Key{"<Down>", 1}}) {
    SCOPED_TRACE(k.key);
    // Four Enters reach wrong answer 3, then comes the key under test. The X shows where typing
    // goes afterwards.
    Start(Repeat("<Enter>", 4) + k.key + "X", 50);
    editor::State().current_question = 50;
    EXPECT_FALSE(Run());
    EXPECT_EQ(editor::State().current_question, 50);
    // The X went into column 0, so the cursor is one cell further on, at x 81 to 88. CursorField
    // would return 0 here.
    EXPECT_TRUE(AreaIs(81, kFieldRuleY[4], 88, kFieldRuleY[4], 1));  // behind the X
    // "Question 50" has 11 characters; the twelfth is a blank because the question box fills its
    // lines when it is left.
    EXPECT_EQ(Question(50).question.substr(0, 12), "Question 50 ");
    EXPECT_TRUE(TextAt(73, 79, "Question 50", 3));
    EXPECT_TRUE(TextAt(73, 169, "Xrong C50", 3));  // typed over in the field the cursor shows
    int beeps = 0;
    for (const auto& [ms, hz] : testing_support::ToneChanges(SoundLog())) beeps += hz == 200;
    // The four moves before the key use Enter, which is silent. Tab gives one beep as in any
    // answer and a second one because there is no next question.
    EXPECT_EQ(beeps, k.beeps);
    TearDown();
  }
}

TEST_F(QuestionEditorTest, BlankAnswersMakeNoEmptyRecord) {
  Start(Repeat("<Enter>", 5));
  // One blank is enough to make the record count as filled, so the fifth Enter goes on to question
  // 2. In a record without it, the same keys lead back to question 1.
  Question(1).answers[2] = " ";
  EXPECT_FALSE(Run());
  EXPECT_EQ(editor::State().current_question, 2);
}

TEST_F(QuestionEditorTest, TextModeScreen) {
  Start("<Enter>", 3);
  editor::State().current_question = 12;
  Question(12) = {std::string(30, 'a') + std::string(30, 'b') + "ccc", {"R", "W1", "W2", "W3"}};
  EXPECT_FALSE(Run());
  EXPECT_TRUE(TextModeShown());
  EXPECT_TRUE(TextAt(90, 40, "Press F1 for instructions.", 3));
  EXPECT_TRUE(TextAt(3, 78, "Question", 3));
  // The question number is set to the right in five columns, hence three blanks before 12. It is
  // drawn in colour 0, unlike the texts in colour 3.
  EXPECT_TRUE(TextAt(3, 93, "   12", 0));
  EXPECT_TRUE(TextAt(3, 168, " Wrong 3", 0));
  EXPECT_TRUE(TextAt(73, 79, std::string(30, 'a'), 3));
  EXPECT_TRUE(TextAt(73, 91, std::string(30, 'b'), 3));
  EXPECT_TRUE(TextAt(73, 103, "ccc", 3));
  EXPECT_TRUE(TextAt(73, 133, "R", 3));
  EXPECT_TRUE(TextAt(73, 169, "W3", 3));
  EXPECT_TRUE(AreaIs(73, 99, 312, 99, 2));    // the rule of question line 2
  EXPECT_TRUE(AreaIs(81, 177, 296, 177, 2));  // the rule of wrong answer 3 behind the cursor
  EXPECT_TRUE(AreaIs(97, 53, 278, 53, 1));    // the category frame
}

TEST_F(QuestionEditorTest, LeavingWithoutSaving) {
  // Esc asks whether to leave and 1 answers Yes, so the editor returns without writing to the
  // disk.
  Start("x<Esc>1");
  EXPECT_TRUE(Run());
  EXPECT_EQ(Question(1).question.substr(0, 1), "x");  // nothing is thrown away in memory
  EXPECT_EQ(ReadFile(disk_ / "CATEGORY.TRV"), "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
  EXPECT_FALSE(std::filesystem::exists(disk_ / "Cat2.trv"));

  // The confirmation's texts; Esc there answers No.
  Start("<F3>4");
  // F3 opens the disk menu and 4 asks the same question as Esc does in text mode. The script stops
  // there, so the texts can be read from the screen.
  EXPECT_FALSE(Run());
  EXPECT_TRUE(TextAt(80, 75, "If you exit now, your changes", 3));
  EXPECT_TRUE(TextAt(80, 85, "won't be saved.  Is this OK?", 3));
  EXPECT_TRUE(TextAt(80, 135, "   Press number to choose.", 3));
  Start("<F3>4<Esc>");
  EXPECT_FALSE(Run());
  // No leads back to where the question was asked, here the disk menu and not text mode.
  EXPECT_TRUE(DiskMenuShown());
  EXPECT_TRUE(TextAt(10, 58, " DISK", 0));
}

struct CloseCase {
  const char* name;
  std::string keys;
  bool left;  // the editor returned
  // A plain function pointer: the static screen checks and lambdas without captures both fit. It
  // is null for cases in which the editor has left and no screen is expected.
  bool (*shown)();
  int field;  // text mode's field with the cursor, or 0
};

// Closing the window while the editor holds the category asks as Esc does, wherever it comes.
TEST_F(QuestionEditorTest, ClosingTheWindowAsksFirst) {
  const auto asked = [] { return TextAt(80, 85, "won't be saved.  Is this OK?", 3); };
  // "Who" leaves the cursor in column 3, yet field 1 is expected after No: the field is entered
  // afresh at column 0. A Close while the question is already open is no answer; the 2 after it
  // still is.
  const std::vector<CloseCase> cases = {
      {"in the question text", "Who<Close>", false, asked, 0},
      {"No: the whole screen again, the same field", "Who<F1><Close>2", false, TextModeShown, 1},
      {"in an answer, No keeps what was typed there", "<Enter>Rome<Close>2", false, TextModeShown,
       2},
      {"Yes leaves", "Who<Close>1", true, nullptr, 0},
      {"in review mode", "<F2><Close>2", false, ReviewShown, 0},
      {"in review mode, Yes leaves", "<F2><Close>1", true, nullptr, 0},
      {"in the disk menu", "<F3><Close>2", false, DiskMenuShown, 0},
      {"no answer to the question itself", "<Esc><Close>", false, asked, 0},
      {"and after it the answer counts", "<Esc><Close>2", false, TextModeShown, 1},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.keys);
    EXPECT_EQ(Run(), c.left);
    // Checked for both endings: the guard must be gone after a normal return and also after the
    // exception that ends the script.
    EXPECT_FALSE(platform::CloseGuarded());  // only while the editor runs
    if (c.shown) {
      EXPECT_TRUE(c.shown());
    }
    if (c.field) {
      EXPECT_EQ(CursorField(), c.field);
    }
    TearDown();
  }
  // This run looks at the texts themselves. The question is compared by its first three characters
  // because the box pads it to 90, while the answer is stored without padding.
  Start("Who<Enter>Rome<Close>2");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Question(1).question.substr(0, 3), "Who");
  EXPECT_EQ(Question(1).answers[0], "Rome");
}

// The keys go in after F2 has switched to review mode, always from question 1. A value of 0 for
// the emptied record matches no question, since these count from 1.
struct ReviewCase {
  const char* name;
  int filled;
  std::string keys;  // typed in review mode
  int question;
  int emptied;  // the record Del emptied, or 0
};

TEST_F(QuestionEditorTest, ReviewMode) {
  // Paging goes as far as the first empty record: with three filled, five Rights end on question
  // 4. An emptied record stops it in the same way, so Right after Del stays on 3. In "MMKS" the
  // two Ms go to 3, K goes back to 2 and S empties it.
  const std::vector<ReviewCase> cases = {
      {"Left on question 1 does nothing", 3, "<Left>", 1, 0},
      {"Right pages", 3, "<Right><Right>", 3, 0},
      {"Right stops at the first empty record", 3, Repeat("<Right>", 5), 4, 0},
      {"Left pages back", 3, "<Right><Right><Left>", 2, 0},
      {"Right stops at question 50", 50, Repeat("<Right>", 52), 50, 0},
      {"Del empties the record; paging stops there", 10, "<Right><Right><Del><Right>", 3, 3},
      {"K, M and S act as Left, Right and Del", 10, "MMKS", 2, 2},
      {"Esc and No: the review screen again", 3, "<Right><F1><Esc>2", 2, 0},
      {"disk menu, continue editing: the review screen again", 3, "<Right><F3>3", 2, 0},
  };
  for (const ReviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start("<F2>" + c.keys, c.filled);
    EXPECT_FALSE(Run());
    // Still readable after the run, because the exception at the end of the script leaves the
    // global state alone.
    EXPECT_TRUE(editor::State().review_mode);
    EXPECT_TRUE(ReviewShown());
    EXPECT_EQ(editor::State().current_question, c.question);
    // The number takes five columns: four blanks before one digit, three before two.
    EXPECT_TRUE(TextAt(3, 93, (c.question < 10 ? "    " : "   ") + std::to_string(c.question), 0));
    // Checks the neighbours as well: Del must empty its own record and leave the other filled ones
    // as they are.
    for (int i = 1; i <= c.filled; ++i) EXPECT_EQ(Question(i).IsEmpty(), i == c.emptied) << i;
    TearDown();
  }
}

TEST_F(QuestionEditorTest, ReviewScreenAndHelp) {
  Start("<F2><F1>", 3);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(TextAt(110, 4, "Review Mode Instructions", 3));
  EXPECT_TRUE(TextAt(95, 40, "\x1B \x1A - Scan Questions", 3));
  EXPECT_TRUE(TextAt(95, 50, "Del - Delete question", 3));
  // The help covers only the upper part of the screen, so the question below it stays visible.
  EXPECT_TRUE(TextAt(73, 79, "Question 1", 3));

  // "<" leaves review mode like F2; the help went with the screen.
  Start("<F2><F1><lt>", 3);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(TextModeShown());
  // Review was entered from the question text, so that is the field to come back to.
  EXPECT_EQ(CursorField(), 1);

  // Esc and Yes in review mode leave the editor.
  Start("<F2><Esc>1", 3);
  EXPECT_TRUE(Run());
}

// A category to check and what must come of it. On a refusal the current question shows where the
// fault was found; it is 3 beforehand, so a 3 after another fault would mean it did not move.
struct CheckCase {
  const char* name;
  // A std::function and not a function pointer, because the entries capture the local helper
  // `fill`. It writes to the global state and so has to run after Start.
  std::function<void()> fill;  // the category, on top of a new one
  editor::SaveOutcome outcome;
  std::vector<std::string> message;  // first lines of the message, from (80, 100) or (100, 100)
  int question;                      // current question afterwards (3 before)
};

TEST_F(QuestionEditorTest, ContentCheck) {
  auto fill = [](int n) {
    for (int i = 1; i <= n; ++i) Question(i) = Complete(i);
  };
  const std::vector<std::string> kTooFew = {"At least 5 questions must be",
                                            "entered for a category before",
                                            "it can be used in the game."};
  const std::vector<std::string> kBlank = {"Questions and answers must", "not be all blanks."};
  const std::vector<std::string> kUnique = {"Answers must be unique."};
  // The order of the checks shows in these cases. First comes the number of filled records; too
  // few leaves the current question alone. Then the whole category is searched for blanks, and
  // only after that for equal answers: with equal answers in question 2 and a blank one in
  // question 7, the result is 7. The gap case fills six and empties one, so five remain and the
  // count is met.
  const std::vector<CheckCase> cases = {
      {"four questions are too few", [&] { fill(4); }, editor::SaveOutcome::kRefused, kTooFew, 3},
      {"five are saved", [&] { fill(5); }, editor::SaveOutcome::kWritten, {}, 3},
      {"a text of blanks counts, then fails",
       [&] {
         fill(4);
         Question(5) = {" ", {"", "", "", ""}};
       },
       editor::SaveOutcome::kRefused, kBlank, 5},
      {"an empty question text fails",
       [&] {
         fill(6);
         Question(4).question.clear();
       },
       editor::SaveOutcome::kRefused, kBlank, 4},
      {"a gap fails at the gap",
       [&] {
         fill(6);
         Question(3) = {};
       },
       editor::SaveOutcome::kRefused, kBlank, 3},
      {"blanks are found before equal answers",
       [&] {
         fill(8);
         Question(2).answers[3] = Question(2).answers[0];
         Question(7).answers[1] = "  ";
       },
       editor::SaveOutcome::kRefused, kBlank, 7},
      {"equal answers",
       [&] {
         fill(6);
         Question(4).answers[3] = Question(4).answers[2];
       },
       editor::SaveOutcome::kRefused, kUnique, 4},
      {"letter case and trailing blanks make answers differ",
       [&] {
         fill(5);
         Question(1).answers[1] = "paris";
         Question(1).answers[2] = "Paris";
         Question(1).answers[3] = "Paris ";
       },
       editor::SaveOutcome::kWritten,
       {},
       3},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The Enter closes the message of a refused save. Without it the wait for a key would end the
    // script with an exception thrown out of the test.
    Start("<Enter>");
    c.fill();
    editor::State().current_question = 3;
    // Called directly, without the editor around it, so nothing redraws the screen afterwards and
    // the message can still be read.
    EXPECT_EQ(editor::CheckAndSave(), c.outcome);
    EXPECT_EQ(editor::State().current_question, c.question);
    for (std::size_t i = 0; i < c.message.size(); ++i) {
      // The message of a single line starts at x 100, the longer ones at 80; their lines are 10
      // pixels apart.
      const int x = c.message == kUnique ? 100 : 80;
      EXPECT_TRUE(TextAt(x, 100 + 10 * static_cast<int>(i), c.message[i], 3)) << c.message[i];
    }
    if (!c.message.empty()) {
      EXPECT_TRUE(TextAt(100, 140, "Press ENTER to continue.", 3));
    }
    const bool written = c.outcome == editor::SaveOutcome::kWritten;
    // The file and the list have to agree: a refused save leaves no Cat2.trv and no name in slot
    // 2.
    EXPECT_EQ(std::filesystem::exists(disk_ / "Cat2.trv"), written);
    EXPECT_EQ(ReadFile(disk_ / "CATEGORY.TRV"),
              written ? "Birds\r\nCapitals\r\n\r\n\r\n\r\n\r\n" : "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
    // The disk is made in SetUp, once for the whole table. After a saved case slot 2 would be
    // taken, so file and list are put back for the next one.
    std::filesystem::remove(disk_ / "Cat2.trv");
    WriteFile(disk_ / "CATEGORY.TRV", "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
    TearDown();
  }
}

TEST_F(QuestionEditorTest, SavingANewCategoryInTheFirstFreeSlot) {
  // A refusal gives the slot back; the save then takes it.
  Start("<F2><F3>1<Enter>", 3);
  // Three questions are too few, so 1 brings up the message and Enter closes it. The editor goes
  // on, which is why Run does not return.
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ReviewShown());  // back where F3 was pressed
  EXPECT_EQ(editor::State().category_list.names[1], "");
  EXPECT_EQ(ReadFile(disk_ / "CATEGORY.TRV"), "Birds\r\n\r\n\r\n\r\n\r\n\r\n");

  Start("<F3>1", 5);
  // A save that succeeds also ends the editor.
  EXPECT_TRUE(Run());
  EXPECT_EQ(ReadFile(disk_ / "CATEGORY.TRV"), "Birds\r\nCapitals\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(editor::State().category_list.names[1], "Capitals");  // read back from the disk
  // The count is kept as text of two characters, with a blank before a single digit, and is the
  // first line of the category file.
  EXPECT_EQ(editor::State().category.count_text, " 5");
  EXPECT_EQ(ReadFile(disk_ / "Cat2.trv").substr(0, 4), " 5\r\n");
}

TEST_F(QuestionEditorTest, ADiskThatRefusesTheFileKeepsEverything) {
  // A folder without write permission is a write-protected disk, also for root; a drive whose
  // folder is a plain file cannot hold files at all.
  struct Fault {
    const char* name;
    std::function<void()> make;
    const char* message;
  };
  // Stands in Cat2.trv before the save, in the slot the new category would take. It shows that a
  // failed save does not damage a file already there.
  const std::string old_file = "this stays\r\n";
  const std::vector<Fault> faults = {
      {"write-protected",
       [&] {
         std::filesystem::permissions(
             disk_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
       },
       "Disk error 5."},
      {"no folder",
       [&] {
         std::filesystem::remove_all(disk_);
         WriteFile(disk_, "not a folder");
       },
       "Disk error 3."},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    // Needed before MakeDisk, since the folder may have been replaced by a plain file.
    std::filesystem::remove_all(disk_);
    MakeDisk();
    WriteFile(disk_ / "Cat2.trv", old_file);
    // Comes after the old file is written, because the write-protected folder would not take it
    // any more.
    f.make();
    Start("<F3>1", 5);
    EXPECT_FALSE(Run());
    // The script ends at the message. The second run adds the Enter and looks at what follows it.
    EXPECT_TRUE(TextAt(80, 100, f.message, 3));
    EXPECT_TRUE(TextAt(80, 110, "Category not saved.", 3));
    EXPECT_TRUE(TextAt(100, 140, "Press ENTER to continue.", 3));
    EXPECT_EQ(testing_support::ToneChanges(SoundLog()).size(), 6u);  // the error beeps
    // Then back in the disk menu, the questions in memory, the borrowed slot free again.
    Start("<F3>1<Enter>", 5);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(DiskMenuShown());
    EXPECT_EQ(Question(5), Complete(5));
    EXPECT_EQ(editor::State().category_list.names[1], "");
    // Gives the rights back before the files are read and before the next case deletes the folder,
    // which needs write permission. It works on the plain file of the second case too.
    std::filesystem::permissions(disk_, std::filesystem::perms::owner_all);
    // In the second case disk_ is a plain file, so there are no files in it to compare.
    if (std::filesystem::is_directory(disk_)) {
      EXPECT_EQ(ReadFile(disk_ / "Cat2.trv"), old_file);
      EXPECT_EQ(ReadFile(disk_ / "CATEGORY.TRV"), "Birds\r\n\r\n\r\n\r\n\r\n\r\n");
    }
    TearDown();
  }
}

// The save works on the disk as it is when "1" is pressed, not as the menu read it: a category
// saved meanwhile by another program stays, and a disk swapped, emptied or removed meanwhile gets
// nothing, while every question stays in memory for the next try.
TEST_F(QuestionEditorTest, TheSaveFindsTheDiskAsItIsNow) {
  const std::string birds_and_fauna = "Birds\r\nFauna\r\n\r\n\r\n\r\n\r\n";
  // Each entry alters the disk behind the editor's back. The message is the first line expected on
  // the screen; the second line is the same for all failures.
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* message;  // nullptr: saved
  } cases[] = {
      {"a category saved meanwhile keeps its slot",
       [&] { WriteFile(disk_ / "CATEGORY.TRV", birds_and_fauna); }, nullptr},
      {"another disk", [&] { WriteFile(disk_ / "DISKNAME.TRV", "Other\r\n"); },
       "        WRONG DISK!!"},
      {"a blank disk",
       [&] {
         std::filesystem::remove_all(disk_);
         std::filesystem::create_directory(disk_);
       },
       "        WRONG DISK!!"},
      {"no disk", [&] { std::filesystem::remove_all(disk_); }, "Disk error 3."},
      {"every slot taken meanwhile",
       [&] { WriteFile(disk_ / "CATEGORY.TRV", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n"); },
       "No free category slot."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(disk_);
    MakeDisk();
    Start("<F3>1", 5);  // the menu's list: Birds alone
    // After Start, which has put Birds alone into the list in memory, so memory and disk differ
    // when the save begins.
    c.change();
    // The state of the disk is noted before the run, to be compared with what the save leaves
    // behind.
    const bool folder = std::filesystem::exists(disk_);
    const std::string list = folder && std::filesystem::exists(disk_ / "CATEGORY.TRV")
                                 ? ReadFile(disk_ / "CATEGORY.TRV")
                                 : "";
    if (!c.message) {
      EXPECT_TRUE(Run());
      // Fauna holds slot 2 by now, so Capitals goes to slot 3 and its questions to Cat3.trv. The
      // list in memory shows Fauna as well, although Start never put it there.
      EXPECT_EQ(ReadFile(disk_ / "CATEGORY.TRV"), "Birds\r\nFauna\r\nCapitals\r\n\r\n\r\n\r\n");
      EXPECT_TRUE(std::filesystem::exists(disk_ / "Cat3.trv"));
      EXPECT_EQ(editor::State().category_list.names[1], "Fauna");
    } else {
      // The message waits for a key that the script does not have, so the editor has not returned.
      EXPECT_FALSE(Run());
      EXPECT_TRUE(TextAt(80, 100, c.message, 3));
      EXPECT_TRUE(TextAt(80, 110, "Category not saved.", 3));
      EXPECT_EQ(std::filesystem::exists(disk_), folder);  // a removed disk is not made again
      if (folder) {
        EXPECT_FALSE(std::filesystem::exists(disk_ / "Cat2.trv"));
        // An empty `list` here means there was no CATEGORY.TRV, so no file is read and the
        // comparison holds by itself.
        EXPECT_EQ(list.empty() ? "" : ReadFile(disk_ / "CATEGORY.TRV"), list);
      }
      // The last question is still complete in memory, so another save can be tried on the right
      // disk.
      EXPECT_EQ(Question(5), Complete(5));
    }
    TearDown();
  }
}

}  // namespace
