#include "editor/printing.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "content/category_files.h"
#include "content/file_names.h"
#include "editor/categories.h"
#include "editor/data_disk.h"
#include "editor/editor_state.h"
#include "editor/screen_text.h"
#include "editor/words.h"
#include "editor/work_area.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "toolkit/colours.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = '\x0C';
constexpr int kQuestionsPerPage = 6;
constexpr std::string_view kIndent = "             ";  // 13 columns: texts start in column 14
constexpr std::size_t kLineLength = content::kQuestionLineLength;

std::string Line(std::string_view text) { return std::string(text) + std::string(kLineEnd); }

std::string FormFeedLine() { return Line(std::string_view(&kFormFeed, 1)); }

std::string Heading(const std::string& disk_name, const std::string& category_name) {
  return Line("DISK NAME: " + disk_name) + Line("") + Line("CATEGORY: " + category_name) + Line("") +
         Line("");
}

// Characters from..from+29 of the question, or the empty text when it is shorter.
std::string_view QuestionLine(std::string_view question, std::size_t from) {
  return from < question.size() ? question.substr(from, kLineLength) : std::string_view{};
}

std::string QuestionBlock(int number, const content::QuestionRecord& q) {
  // The number right-aligned in two columns: at most 50 questions are printed.
  const std::string digits = std::to_string(number);
  const std::string label = "QUESTION " + std::string(digits.size() < 2 ? 1 : 0, ' ') + digits + "  ";
  std::string block = Line(label + std::string(QuestionLine(q.question, 0)));
  // A continuation line is printed only when it holds more than blanks.
  for (std::size_t from : {kLineLength, 2 * kLineLength}) {
    if (q.question.size() > from && !AllBlanks(QuestionLine(q.question, from))) {
      block += Line(std::string(kIndent) + std::string(QuestionLine(q.question, from)));
    }
  }
  block += Line("");
  constexpr const char* kAnswerLabels[] = {"    CORRECT  ", "    WRONG 1  ", "    WRONG 2  ",
                                           "    WRONG 3  "};
  for (int a = 0; a < content::kAnswersPerQuestion; ++a) {
    block += Line(kAnswerLabels[a] + q.answers[static_cast<std::size_t>(a)]);
  }
  return block + Line("") + Line("");
}

// Esc typed while the listing goes out stops it; other keys are read and dropped.
bool EscTyped() {
  if (!platform::KeyPressed()) return false;
  return platform::ReadKey().code == platform::key::kEsc;  // an extended 27 too
}

// Reads keys as they come, typed ahead or not, until Enter or Esc.
void WaitEnterOrEsc() {
  for (;;) {
    const std::uint8_t code = platform::ReadKey().code;  // extended or not
    if (code == platform::key::kEnter || code == platform::key::kEsc) return;
  }
}

// A printer that failed says so as a disk that refuses a category does; whatever was being
// edited stays as it was, and the menu that asked comes back.
void PrinterErrorBox(int code) {
  ClearWorkArea();
  ErrorBeeps();
  DrawAt(colour::kWhite, 80, 100, "Printer error " + std::to_string(code) + ".");
  DrawAt(colour::kWhite, 80, 110, "Listing not printed.");
  DrawAt(colour::kWhite, 100, 140, "Press ENTER to continue.");
  WaitEnterOrEsc();
}

}  // namespace

void WriteListing(const std::string& disk_name, const std::string& category_name,
                  const content::CategoryRecord& category,
                  const std::function<void(std::string_view)>& send, const std::function<bool()>& stop) {
  send(Heading(disk_name, category_name));
  const int n = content::QuestionCount(category.count_text);
  for (int i = 1; i <= n; ++i) {
    send(QuestionBlock(i, category.questions[static_cast<std::size_t>(i - 1)]));
    if (i % kQuestionsPerPage == 0) send(FormFeedLine());
    if (stop()) return;  // no closing form feed then
  }
  if (n % kQuestionsPerPage != 0) send(FormFeedLine());
}

std::string CategoryListing(const std::string& disk_name, const std::string& category_name,
                            const content::CategoryRecord& category) {
  std::string listing;
  WriteListing(disk_name, category_name, category, [&](std::string_view piece) { listing += piece; },
               [] { return false; });
  return listing;
}

void PrintCategory(int slot) {
  EditorState& state = State();
  ClearWorkArea();
  DrawAt(colour::kWhite, 128, 65, "Turn on printer.");
  DrawAt(colour::kWhite, 100, 85, "Press any key to begin");
  DrawAt(colour::kWhite, 178, 105, "or");
  DrawAt(colour::kWhite, 108, 125, "Press ESC to cancel.");
  state.last_key = toolkit::WaitKeyCode();
  if (state.last_key == platform::key::kEsc) return;

  // The listing goes out whole once it is made; Esc ends it early, and what was made prints.
  WriteListing(state.disk_name, state.category_list.names[static_cast<std::size_t>(slot - 1)],
               state.category, platform::PrinterWrite, EscTyped);
  std::string file;
  if (int rc = platform::EndPrintJob(file); rc != platform::dos::kOk) {
    PrinterErrorBox(rc);
    return;
  }
  // Tell where a listing without a configured printer went; the screen stays as it is.
  if (!file.empty()) std::fprintf(stderr, "catedit: the listing was printed to %s\n", file.c_str());
}

void PrintWhichCategory() {
  EditorState& state = State();
  OpenCategoryBox();
  const std::uint8_t digit = ChooseSlot("Print which category?");
  if (digit == platform::key::kEsc) return;
  ClearCategoryBox();
  DrawAt(colour::kWhite, 108, 90, "      Please Wait      ");
  content::LoadCategory(content::CategoryFileName(state.data_drive, static_cast<char>(digit)),
                        state.category);
  CloseCategoryBox();
  PrintCategory(digit - '1' + 1);
}

}  // namespace editor
