// A category imported from a spreadsheet plays in the game: the game reads it from the data disk
// and shows the wrapped question and the answers in the PC character set, and the right answer
// scores.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fixture_disk.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Screen = std::vector<std::uint8_t>;

bool AskingQuestion(const Screen& s) { return TextAt(s, 78, 175, "Press number to choose.", 3); }
bool SpacePrompt(const Screen& s) { return TextAt(s, 50, 100, "Press SPACEBAR for question.", 3); }
long ScoreOf(const Screen& s) { return NumberAt(s, 47, 150, 6, 0); }

// Question k wraps before "the"; its correct answer has an accent the PC set has.
std::string QuizCsv() {
  std::string csv = "question,correct,wrong1,wrong2,wrong3\r\n";
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    csv += "Is this question number " + n + " of the imported category?,Réponse " + n +
           ",Wrong one,\"Wrong, two\",Wrong three\r\n";
  }
  return csv;
}

TEST(QuiztoolTrivia, TheGamePlaysAnImportedCategory) {
  ScratchDir dir;
  // The program disk keeps categories of its own; the imported ones are on the data disk, A.
  FourCategoryProgramDisk(dir.path(), RightFirstCategory);
  fs::create_directories(dir / "drive-a");
  WriteFile(dir / "quiz.csv", QuizCsv());
  for (int slot = 1; slot <= 4; ++slot) {
    std::vector<std::string> args = {ProgramPath("quiztool"),
                                     "import",
                                     "quiz.csv",
                                     "--slot",
                                     std::to_string(slot),
                                     "--name",
                                     "Quiz " + std::to_string(slot)};
    if (slot == 1) args.insert(args.end(), {"--disk-name", "Teacher"});
    const RunResult r = RunCommand(args, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  }

  // One player; "7" and a key change to the data disk, whose four categories are chosen; Space
  // spins and "1" plays, unless the spin lands on the mystery box: then another seed.
  const std::string keys = "11bob<Enter>7 1234 1";
  auto run = [&](const std::string& k, int seed) {
    const RunResult r = RunScripted(
        "trivia", dir.path(), k,
        {{"TRIVIA_SEED", std::to_string(seed)}, {"TRIVIA_SCREEN", (dir / "final.png").string()}});
    EXPECT_EQ(r.exit_code, 250) << r.stderr_text;
    return ReadScreenPicture(dir / "final.png");
  };
  int seed = 1;
  Screen question = run(keys, seed);
  while (!AskingQuestion(question) && seed < 50) question = run(keys, ++seed);
  ASSERT_TRUE(AskingQuestion(question)) << "no seed lands on a category";

  int k = 0;
  for (int n = 1; n <= 5; ++n) {
    if (TextAt(question, 40, 74, "Is this question number " + std::to_string(n) + " of", 3)) k = n;
  }
  ASSERT_NE(k, 0) << "the first display line is not one of the imported questions";
  EXPECT_TRUE(TextAt(question, 40, 84, "the imported category?", 3));
  int right_row = 0;
  for (int row = 1; row <= 4; ++row) {
    if (TextAt(question, 40, 119 + 12 * (row - 1),
               std::to_string(row) + " R\x82ponse " + std::to_string(k), 3)) {
      right_row = row;
    }
  }
  ASSERT_NE(right_row, 0) << "the correct answer is not shown as the PC writes it";

  const Screen after = run(keys + std::to_string(right_row), seed);
  ASSERT_TRUE(SpacePrompt(after));
  EXPECT_GT(ScoreOf(after), 0);
}

// The same from a sheet as LibreOffice Calc saves "Unicode text" (tab-separated UTF-16 with a
// header row and an empty sixth column; tests/fixtures/quiztool/office): the game shows a
// question's lines as typing them into the editor lays them out, accents and the no-break space in
// PC codes.
TEST(QuiztoolTrivia, TheGamePlaysACategoryFromAnOfficeSuitesUnicodeText) {
  ScratchDir dir;
  FourCategoryProgramDisk(dir.path(), RightFirstCategory);
  fs::create_directories(dir / "drive-a");
  const fs::path sheet =
      fs::path(TRIVIA_SOURCE_DIR) / "tests/fixtures/quiztool/office/tab-utf16le.csv";
  for (int slot = 1; slot <= 4; ++slot) {
    std::vector<std::string> args = {ProgramPath("quiztool"), "import", sheet.string(), "--slot",
                                     std::to_string(slot),    "--name", "Office"};
    if (slot == 1) args.insert(args.end(), {"--disk-name", "Teacher"});
    const RunResult r = RunCommand(args, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  }
  // The display lines of the sheet's six questions, in PC codes.
  const std::vector<std::vector<std::string>> lines = {
      {"O\x97 se trouve la tour Eiffel\xFF?"},
      {"Which river flows through", "Vienna, Budapest and Belgrade?"},
      {"In which year did the painter", "Vincent van Gogh cut off a bit", "of his left ear?"},
      {"Who wrote \"Don Quijote\"?"},
      {"Two lines", "typed apart"},
      {"What is 2 - 7?"},
  };
  const std::string keys = "11bob<Enter>7 1234 1";
  auto run = [&](int seed) {
    const RunResult r = RunScripted(
        "trivia", dir.path(), keys,
        {{"TRIVIA_SEED", std::to_string(seed)}, {"TRIVIA_SCREEN", (dir / "final.png").string()}});
    EXPECT_EQ(r.exit_code, 250) << r.stderr_text;
    return ReadScreenPicture(dir / "final.png");
  };
  int seed = 1;
  Screen question = run(seed);
  while (!AskingQuestion(question) && seed < 50) question = run(++seed);
  ASSERT_TRUE(AskingQuestion(question)) << "no seed lands on a category";
  int shown = 0;
  for (const auto& q : lines) {
    bool all = true;
    for (std::size_t l = 0; l < q.size(); ++l) {
      all = all && TextAt(question, 40, 74 + 10 * static_cast<int>(l), q[l], 3);
    }
    shown += all;
  }
  EXPECT_EQ(shown, 1) << "the question shown is not one of the sheet's, laid out as typed";
}

}  // namespace
