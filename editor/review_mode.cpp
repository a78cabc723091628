#include "editor/review_mode.h"

#include <cstddef>
#include <cstdint>

#include "content/records.h"
#include "editor/disk_menu.h"
#include "editor/editor_state.h"
#include "editor/screen_text.h"
#include "editor/text_mode.h"
#include "platform/keyboard.h"
#include "toolkit/colours.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

content::QuestionRecord& Current(EditorState& state) {
  return state.category.questions[static_cast<std::size_t>(state.current_question - 1)];
}

// Review mode's whole screen: where the disk menu and the exit confirmation come back to.
void ShowReviewScreenAndQuestion() {
  ShowReviewScreen();
  ShowCurrentQuestion();
}

}  // namespace

void ShowReviewScreen() {
  ShowEditingScreen("REVIEW QUESTIONS", 100, "Press arrow keys to review.", 85);
}

void ReviewHelp() {
  OpenHelpBox("Review Mode Instructions");
  DrawAt(colour::kWhite, 95, 20, " F2 - Text mode");
  DrawAt(colour::kWhite, 95, 30, " F3 - Disk Menu");
  DrawAt(colour::kWhite, 95, 40, "\x1B \x1A - Scan Questions");  // code page 437 arrows
  DrawAt(colour::kWhite, 95, 50, "Del - Delete question");
}

bool RunReviewMode() {
  EditorState& state = State();
  state.review_mode = true;
  ShowReviewScreenAndQuestion();
  // The code alone counts, extended or not: the characters whose codes are the scan codes of the
  // keys below act as those keys.
  static_assert(platform::scan::kF1 == ';' && platform::scan::kF2 == '<' &&
                platform::scan::kF3 == '=' && platform::scan::kLeft == 'K' &&
                platform::scan::kRight == 'M' && platform::scan::kDel == 'S');
  for (;;) {
    const platform::DosKey typed = toolkit::WaitKey();
    std::uint8_t key = typed.code;
    if (typed == platform::DosKey{true, platform::scan::kCloseRequest}) {
      key = platform::key::kEsc;  // the window's close asks as Esc does
    }
    switch (key) {
      case platform::key::kEsc:
        if (ExitConfirmation()) return true;
        ShowReviewScreenAndQuestion();
        break;
      case platform::scan::kF1: ReviewHelp(); break;
      case platform::scan::kF2: return false;
      case platform::scan::kF3:
        if (RunDiskMenu(ShowReviewScreenAndQuestion)) return true;
        break;
      case platform::scan::kLeft:
        if (state.current_question > 1) {
          --state.current_question;
          ShowCurrentQuestion();
        }
        break;
      case platform::scan::kRight:
        if (state.current_question < content::kCategoryCapacity && !Current(state).IsEmpty()) {
          ++state.current_question;
          ShowCurrentQuestion();
        }
        break;
      case platform::scan::kDel:
        Current(state) = content::QuestionRecord{};
        ShowCurrentQuestion();
        break;
      default: break;
    }
  }
}

}  // namespace editor
