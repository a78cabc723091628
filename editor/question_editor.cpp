#include "editor/question_editor.h"

#include <cstddef>
#include <string>

#include "content/records.h"
#include "editor/answer_line.h"
#include "editor/disk_menu.h"
#include "editor/editor_state.h"
#include "editor/field_result.h"
#include "editor/question_box.h"
#include "editor/review_mode.h"
#include "editor/text_mode.h"
#include "platform/keyboard.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

constexpr int kQuestionField = 1;
constexpr int kLastField = 5;  // wrong answer 3

content::QuestionRecord& Current(EditorState& state) {
  return state.category.questions[static_cast<std::size_t>(state.current_question - 1)];
}

int EditField(EditorState& state, int field) {
  content::QuestionRecord& q = Current(state);
  if (field == kQuestionField) return EditQuestionText(kFieldX, kQuestionY, q.question);
  const int answer = field - 2;
  return EditAnswerLine(kFieldX, kAnswerY[answer], static_cast<int>(content::kAnswerMax),
                        q.answers[static_cast<std::size_t>(answer)]);
}

// The text-mode screen whole: where the disk menu, review mode and the exit confirmation come
// back to.
void ShowTextModeScreenAndQuestion() {
  ShowTextModeScreen();
  ShowCurrentQuestion();
}

void ShowQuestion(EditorState& state, int number) {
  state.current_question = number;
  ShowCurrentQuestion();
}

// Enter, Down and Tab: the next field; from wrong answer 3 on to the next question, but only
// from a record with some text, so the questions stay without gaps. After the last question
// there is none to go to: a beep, and the answer stays, so that typing on cannot overwrite it.
int NextField(EditorState& state, int field) {
  if (field < kLastField) return field + 1;
  if (state.current_question == content::kCategoryCapacity) {
    toolkit::Beep();
    return field;
  }
  if (!Current(state).IsEmpty()) ShowQuestion(state, state.current_question + 1);
  return kQuestionField;
}

}  // namespace

void RunQuestionEditor() {
  // Closing the window would drop the questions: it asks as Esc does until the editor is left.
  const platform::CloseGuard close_guard;
  EditorState& state = State();
  int field = kQuestionField;
  bool leave = false;
  ShowTextModeScreenAndQuestion();
  while (!leave) {
    state.review_mode = false;
    switch (EditField(state, field)) {
      case kFieldEsc:
        leave = ExitConfirmation();
        if (!leave) {
          ShowTextModeScreenAndQuestion();
        }
        break;
      case kFieldEnter:
      case kFieldDown:
      case kFieldTab: field = NextField(state, field); break;
      case kFieldUp:
        // From a question text up to the question text of the question before.
        if (field > kQuestionField) {
          --field;
        } else if (state.current_question > 1) {
          ShowQuestion(state, state.current_question - 1);
        }
        break;
      case kFieldShiftTab:
        // Tab backwards: from a question text to the last answer of the question before.
        if (field > kQuestionField) {
          --field;
        } else if (state.current_question > 1) {
          ShowQuestion(state, state.current_question - 1);
          field = kLastField;
        }
        break;
      case kFieldCtrlHome: field = kQuestionField; break;
      case kFieldCtrlEnd: field = kLastField; break;
      case kFieldReview:
        leave = RunReviewMode();
        if (!leave) {
          ShowTextModeScreenAndQuestion();
        }
        break;
      case kFieldDiskMenu:
      case kFieldAltS: leave = RunDiskMenu(ShowTextModeScreenAndQuestion); break;
      default: break;  // the same field starts again
    }
  }
}

}  // namespace editor
