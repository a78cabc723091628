// Scripted runs of catedit's question editor: typing a category on a fresh data disk and saving
// it, the content check's refusals, review mode, leaving without saving, a disk that refuses the
// category file, printing a new category, changing a loaded one, and the game playing what the
// editor saved.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fixture_disk.h"
#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;
using Screen = std::vector<std::uint8_t>;

const std::string kFreeList = "\r\n\r\n\r\n\r\n\r\n\r\n";
// From the data disk prompt of a fresh disk to the question editor of a new category.
const std::string kNewOnFreshDisk = "<Enter>Quiz<Enter>1Capitals<Enter>";
const std::string kNew = "<Enter>1Capitals<Enter>";

struct Question {
  std::string text;  // as typed
  std::array<std::string, 4> answers;
};

// Five questions, the second of which wraps onto line 2 as it is typed.
const std::vector<Question> kFive = {
    {"What is the capital of France?", {"Paris", "Lyon", "Nice", "Lille"}},
    {"Which river flows through the city of Vienna?", {"Danube", "Rhine", "Elbe", "Seine"}},
    {"Where is the Acropolis?", {"Athens", "Sparta", "Rome", "Troy"}},
    {"Capital of Japan", {"Tokyo", "Osaka", "Kyoto", "Nara"}},
    {"Which city has a harbour bridge", {"Sydney", "Perth", "Darwin", "Hobart"}},
};

std::string Typed(const Question& q) {
  std::string keys = q.text + "<Enter>";
  for (const std::string& a : q.answers) keys += a + "<Enter>";
  return keys;
}

std::string TypedAll(const std::vector<Question>& questions) {
  std::string keys;
  for (const Question& q : questions) keys += Typed(q);
  return keys;
}

std::string Padded(std::string line) {
  line.resize(30, ' ');
  return line;
}

// A category file line by line, as the editor writes it.
std::string CategoryFile(const std::vector<std::array<std::string, 5>>& records) {
  const std::size_t n = records.size();
  std::string file = (n < 10 ? " " : "") + std::to_string(n) + "\r\n";
  for (const auto& r : records) {
    for (const std::string& line : r) file += line + "\r\n";
  }
  return file;
}

bool TextMode(const Screen& s) { return TextAt(s, 90, 30, "Type question and answers.", 3); }
bool ReviewMode(const Screen& s) { return TextAt(s, 85, 30, "Press arrow keys to review.", 3); }
bool MainMenu(const Screen& s) { return TextAt(s, 103, 180, "Press number to choose.", 3); }
bool DiskMenu(const Screen& s) { return TextAt(s, 103, 58, "1  Save category to disk", 3); }
bool QuestionNumber(const Screen& s, int n) {
  return TextAt(s, 3, 93, (n < 10 ? "    " : "   ") + std::to_string(n), 0);
}
// The field (1..5) whose cursor stands in column 0, or 0.
int CursorField(const Screen& s) {
  constexpr int kRuleY[5] = {87, 141, 153, 165, 177};
  for (int f = 0; f < 5; ++f) {
    if (AreaIs(s, 73, kRuleY[f], 80, kRuleY[f], 1)) return f + 1;
  }
  return 0;
}

class CateditQuestionEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramDisk(dir_.path());
    WriteFile(dir_ / "datadisk", "A\r\n");
    fs::create_directories(data_);
  }
  // Runs catedit; Last() is then the final screen. Every wait's screen is kept only when asked
  // for, since taking them all makes a long run slow.
  RunResult Run(const std::string& keys, bool every_screen = false) {
    std::map<std::string, std::string> env = {{"TRIVIA_SOUND_LOG", (dir_ / "sound.log").string()},
                                              {"TRIVIA_PRINTER", (dir_ / "printer.out").string()},
                                              {"TRIVIA_SCREEN", (dir_ / "final.png").string()}};
    screens_.clear();
    const RunResult r = every_screen ? RunTakingScreens("catedit", dir_.path(), keys, env, screens_)
                                     : RunScripted("catedit", dir_.path(), keys, env);
    final_ = ReadScreenPicture(dir_ / "final.png");
    return r;
  }
  // A data disk "Quiz" with the list and the files given.
  void DataDisk(const std::string& list, const std::map<std::string, std::string>& files = {}) {
    WriteFile(data_ / "DISKNAME.TRV", "Quiz\r\n");
    WriteFile(data_ / "CATEGORY.TRV", list);
    for (const auto& [name, bytes] : files) WriteFile(data_ / name, bytes);
  }
  std::map<std::string, std::string> DiskFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(data_))
      files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }
  int Find(bool (*test)(const Screen&), int from = 0) const {
    return FindScreen(screens_, test, from);
  }
  const Screen& At(int i) const { return screens_.at(static_cast<std::size_t>(i)); }
  const Screen& Last() const { return final_; }

  ScratchDir dir_;
  fs::path data_ = dir_ / "drive-a";
  std::vector<Screen> screens_;
  Screen final_;
};

TEST_F(CateditQuestionEditor, SavesATypedCategoryOnAFreshDisk) {
  const RunResult r = Run(kNewOnFreshDisk + TypedAll(kFive) +
                          "<F3>1"
                          "8");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"), "Capitals\r\n\r\n\r\n\r\n\r\n\r\n");
  const std::string blank_line(30, ' ');
  std::vector<std::array<std::string, 5>> records;
  for (const Question& q : kFive) {
    records.push_back({Padded(q.text) + blank_line + blank_line, q.answers[0], q.answers[1],
                       q.answers[2], q.answers[3]});
  }
  // Typed on, a word that reaches past column 29 moves to the next line.
  records[1][0] = Padded("Which river flows through the") + Padded("city of Vienna?") + blank_line;
  records[4][0] = Padded("Which city has a harbour") + Padded("bridge") + blank_line;
  EXPECT_EQ(ReadFile(data_ / "Cat1.trv"), CategoryFile(records));
  // The save leaves the editor for the main menu, which lists the new category.
  ASSERT_TRUE(MainMenu(Last()));
  EXPECT_TRUE(TextAt(Last(), 73, 20, "1 Capitals", 3));
  // The only beeps: the fresh disk's failed list read.
  EXPECT_EQ(ReadFile(dir_ / "sound.log"), "0 200\n40 0\n40 200\n80 0\n80 200\n120 0\n");
}

TEST_F(CateditQuestionEditor, TheContentCheckRefusesAndEditingGoesOnWhereItWas) {
  DataDisk(kFreeList);
  std::vector<Question> five = kFive;
  five[4].answers[3] = five[4].answers[1];
  // Four questions; F3 in wrong answer 1 of question 5.
  std::string keys = kNew + TypedAll({five[0], five[1], five[2], five[3]}) + "<Enter><Enter><F3>1";
  ASSERT_EQ(Run(keys).exit_code, 250);
  EXPECT_TRUE(TextAt(Last(), 120, 60, "Checking content.", 3));
  EXPECT_TRUE(TextAt(Last(), 80, 100, "At least 5 questions must be", 3));
  EXPECT_TRUE(TextAt(Last(), 80, 110, "entered for a category before", 3));
  EXPECT_TRUE(TextAt(Last(), 80, 120, "it can be used in the game.", 3));
  EXPECT_TRUE(TextAt(Last(), 100, 140, "Press ENTER to continue.", 3));
  ASSERT_EQ(Run(keys + "<Enter>").exit_code, 250);
  EXPECT_TRUE(TextMode(Last()));
  EXPECT_TRUE(QuestionNumber(Last(), 5));
  EXPECT_EQ(CursorField(Last()), 3);

  // A fifth question with two equal answers; F3 from question 1's correct answer (Up goes from
  // question text to question text).
  keys = kNew + TypedAll(five) + "<Up><Up><Up><Up><Up><Up><Enter><F3>1";
  ASSERT_EQ(Run(keys).exit_code, 250);
  EXPECT_TRUE(TextAt(Last(), 120, 60, "Checking content...", 3));
  EXPECT_TRUE(TextAt(Last(), 100, 100, "Answers must be unique.", 3));
  ASSERT_EQ(Run(keys + "<Enter>").exit_code, 250);
  EXPECT_TRUE(TextMode(Last()));
  EXPECT_TRUE(QuestionNumber(Last(), 5));
  EXPECT_EQ(CursorField(Last()), 2);

  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"), kFreeList);
  EXPECT_FALSE(fs::exists(data_ / "Cat1.trv"));
}

TEST_F(CateditQuestionEditor, ReviewModePagesAndDelLeavesAGapThatIsRefused) {
  DataDisk(kFreeList);
  std::vector<Question> six = kFive;
  six.push_back({"Home of the Alhambra", {"Granada", "Madrid", "Seville", "Cadiz"}});
  // From question 7 (empty) back to 3, which Del empties; Right cannot pass the gap.
  const std::string keys = kNew + TypedAll(six) + "<F2><Left><Left><Left><Left><Del><Right><Right>";
  ASSERT_EQ(Run(keys, true).exit_code, 250);
  const int review = Find(ReviewMode);
  ASSERT_GE(review, 0);
  EXPECT_TRUE(QuestionNumber(At(review), 7));
  EXPECT_TRUE(QuestionNumber(At(review + 1), 6));
  EXPECT_TRUE(TextAt(At(review + 1), 73, 79, "Home of the Alhambra", 3));
  EXPECT_TRUE(TextAt(At(review + 1), 73, 133, "Granada", 3));
  EXPECT_TRUE(TextAt(At(review + 4), 73, 79, "Where is the Acropolis?", 3));
  EXPECT_TRUE(QuestionNumber(Last(), 3));
  EXPECT_TRUE(AreaIs(Last(), 73, 79, 313, 86, 0));  // emptied
  EXPECT_TRUE(ReviewMode(Last()));

  ASSERT_EQ(Run(keys + "<F3>1").exit_code, 250);
  EXPECT_TRUE(TextAt(Last(), 120, 60, "Checking content..", 3));
  EXPECT_TRUE(TextAt(Last(), 80, 100, "Questions and answers must", 3));
  EXPECT_TRUE(TextAt(Last(), 80, 110, "not be all blanks.", 3));
  ASSERT_EQ(Run(keys + "<F3>1<Enter>").exit_code, 250);
  EXPECT_TRUE(ReviewMode(Last()));
  EXPECT_TRUE(QuestionNumber(Last(), 3));

  // Back to text mode (F2) on question 3: its text typed again, the category saves.
  ASSERT_EQ(Run(keys + "<F3>1<Enter><F2>" + Typed(six[2]) +
                "<F3>1"
                "8")
                .exit_code,
            0);
  EXPECT_EQ(ReadFile(data_ / "Cat1.trv").substr(0, 4), " 6\r\n");
}

TEST_F(CateditQuestionEditor, LeavingWithoutSavingLeavesTheDiskAsItWas) {
  DataDisk("Birds\r\n" + kFreeList.substr(2),
           {{"Cat1.trv", " 5\r\nOld\r\n"}, {"Cat2.trv", "gone\r\n"}});
  const auto before = DiskFiles();
  for (const char* leave : {"<F3>41", "<Esc>1", "<F2><Esc>1", "<F3><Esc>1", "<F3>4<Esc>41"}) {
    SCOPED_TRACE(leave);
    const RunResult r = Run(kNew + TypedAll(kFive) + leave + "8");
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_EQ(DiskFiles(), before);
    EXPECT_TRUE(MainMenu(Last()));
    EXPECT_TRUE(TextAt(Last(), 73, 30, "2", 3) && AreaIs(Last(), 81, 30, 180, 37, 0));
  }
}

TEST_F(CateditQuestionEditor, ADiskThatRefusesTheFileKeepsTheQuestionsAndTheList) {
  // A deleted category's file is still on the disk; the folder cannot be written to.
  DataDisk("Birds\r\n" + kFreeList.substr(2),
           {{"Cat1.trv", " 5\r\nOld\r\n"}, {"Cat2.trv", "old file\r\n"}});
  const auto before = DiskFiles();
  fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string keys = kNew + TypedAll(kFive) + "<F3>1";
  EXPECT_EQ(Run(keys).exit_code, 250);
  EXPECT_TRUE(TextAt(Last(), 80, 100, "Disk error 5.", 3));
  EXPECT_TRUE(TextAt(Last(), 80, 110, "Category not saved.", 3));
  EXPECT_EQ(ReadFile(dir_ / "sound.log"), "0 200\n40 0\n40 200\n80 0\n80 200\n120 0\n");

  // Enter: the disk menu again; the questions are all still there; leaving frees the slot.
  const RunResult r = Run(keys +
                              "<Enter>"
                              "3<F2><Left><Left><Left><Left><Left>"
                              "<F3>41",
                          true);
  EXPECT_EQ(r.exit_code, 250) << r.stderr_text;
  const int menu = Find(DiskMenu, Find(DiskMenu) + 1);
  ASSERT_GE(menu, 0);
  const int review = Find(ReviewMode, menu);
  ASSERT_GE(review, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(QuestionNumber(At(review + i), 6 - i));
  }
  EXPECT_TRUE(TextAt(At(review + 5), 73, 79, "What is the capital of France?", 3));
  EXPECT_TRUE(MainMenu(Last()));
  EXPECT_TRUE(TextAt(Last(), 73, 30, "2", 3) && AreaIs(Last(), 81, 30, 180, 37, 0));
  fs::permissions(data_, fs::perms::owner_all);
  EXPECT_EQ(DiskFiles(), before);
}

TEST_F(CateditQuestionEditor, PrintingANewCategoryLendsItTheFirstFreeSlot) {
  DataDisk("Birds\r\n" + kFreeList.substr(2));
  const RunResult r = Run(kNew + TypedAll({kFive[0]}) +
                          "<F3>2 "
                          "41"
                          "8");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string listing = ReadFile(dir_ / "printer.out");
  EXPECT_EQ(listing.substr(0, 39), "DISK NAME: Quiz\r\n\r\nCATEGORY: Capitals\r\n");
  EXPECT_NE(listing.find("QUESTION  1  What is the capital of France?\r\n"), std::string::npos);
  EXPECT_EQ(listing.find("QUESTION  2"), std::string::npos);
  // Only lent: the list on the disk and in the menu keeps slot 2 free.
  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"), "Birds\r\n" + kFreeList.substr(2));
  EXPECT_TRUE(TextAt(Last(), 73, 30, "2", 3) && AreaIs(Last(), 81, 30, 180, 37, 0));
}

TEST_F(CateditQuestionEditor, ALoadedCategoryIsSavedInItsOwnSlot) {
  std::string file = " 5\r\n";
  for (int i = 1; i <= 5; ++i)
    file += "Tree " + std::to_string(i) + "\r\nOak\r\nElm\r\nAsh\r\nYew\r\n";
  DataDisk("Birds\r\n\r\nTrees\r\n\r\n\r\n\r\n", {{"Cat3.trv", file}});
  // "2" changes slot 3; a letter typed over question 1's first character.
  const RunResult r =
      Run("<Enter>23"
          "X<Enter><F3>1"
          "8");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"), "Birds\r\n\r\nTrees\r\n\r\n\r\n\r\n");
  std::string expected =
      " 5\r\n" + Padded("Xree 1") + std::string(60, ' ') + "\r\nOak\r\nElm\r\nAsh\r\nYew\r\n";
  expected += file.substr(file.find("Tree 2"));  // not edited: as read
  EXPECT_EQ(ReadFile(data_ / "Cat3.trv"), expected);
}

// Closing the window while the editor holds the category asks as Esc does: "2" goes on with
// everything typed. Elsewhere the close ends the program as Ctrl+C does.
TEST_F(CateditQuestionEditor, ClosingTheWindowAsksBeforeTheQuestionsAreLost) {
  DataDisk(kFreeList);
  const std::string start = kNew + TypedAll({kFive[0], kFive[1]}) + "Where is the Acr<Close>";
  ASSERT_EQ(Run(start).exit_code, 250);
  EXPECT_TRUE(TextAt(Last(), 80, 75, "If you exit now, your changes", 3));
  EXPECT_TRUE(TextAt(Last(), 80, 85, "won't be saved.  Is this OK?", 3));
  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"), kFreeList);

  const RunResult r = Run(start + "2<Enter>Athens<Enter>Sparta<Enter>Rome<Enter>Troy<Enter>" +
                          TypedAll({kFive[3], kFive[4]}) +
                          "<F3>1"
                          "8");
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"), "Capitals\r\n\r\n\r\n\r\n\r\n\r\n");
  const std::string file = ReadFile(data_ / "Cat1.trv");
  EXPECT_EQ(file.substr(0, 4), " 5\r\n");
  EXPECT_NE(
      file.find("\r\n" + Padded("Where is the Acr") + std::string(60, ' ') + "\r\nAthens\r\n"),
      std::string::npos);

  // "1" leaves the editor; in the main menu a close ends the program, and nothing was written.
  fs::remove(data_ / "Cat1.trv");
  DataDisk(kFreeList);
  ASSERT_EQ(Run(start + "1<Close>").exit_code, 0);
  EXPECT_TRUE(MainMenu(Last()));
  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"), kFreeList);
  EXPECT_FALSE(fs::exists(data_ / "Cat1.trv"));
}

// A damaged category file holds more questions than its count line lets the editor load (or
// more than 50): the editor says so when it opens it, before anything can be saved over it.
TEST_F(CateditQuestionEditor, ADamagedFileSaysWhatTheLoadLeavesBehind) {
  const auto questions = [](const std::string& count, int n) {
    std::string file = count + "\r\n";
    for (int i = 1; i <= n; ++i)
      file += "Tree " + std::to_string(i) + "\r\nOak\r\nElm\r\nAsh\r\nYew\r\n";
    return file;
  };
  DataDisk("Birds\r\n\r\nTrees\r\nWoods\r\nParks\r\n\r\n",
           {{"Cat3.trv", questions(" 5", 7)},
            {"Cat4.trv", questions("60", 60)},
            {"Cat5.trv", questions(" 5", 5) + "\r\n\r\n"}});
  const auto before = DiskFiles();
  struct Case {
    const char* keys;
    const char* held;
    const char* kept;
  };
  for (const Case& c : {Case{"<Enter>23", "File holds 7 questions;", "the first 5 are kept."},
                        Case{"<Enter>24", "File holds 60 questions;", "the first 50 are kept."}}) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(Run(c.keys).exit_code, 250);
    EXPECT_TRUE(TextAt(Last(), 95, 70, c.held, 3));
    EXPECT_TRUE(TextAt(Last(), 95, 80, c.kept, 3));
    EXPECT_TRUE(TextAt(Last(), 95, 115, "Press ENTER to continue.", 3));
    // Enter or Esc, and the editor opens on the questions that were loaded.
    for (const char* go_on : {"<Enter>", "<Esc>"}) {
      ASSERT_EQ(Run(std::string(c.keys) + go_on).exit_code, 250);
      EXPECT_TRUE(TextMode(Last()));
      EXPECT_TRUE(TextAt(Last(), 73, 79, "Tree 1", 3));
    }
  }
  // Blank lines after the counted questions hold nothing that is lost: no word of it.
  ASSERT_EQ(Run("<Enter>25").exit_code, 250);
  EXPECT_TRUE(TextMode(Last()));
  EXPECT_EQ(DiskFiles(), before);
}

TEST_F(CateditQuestionEditor, TheGamePlaysTheSavedCategory) {
  ASSERT_EQ(Run(kNewOnFreshDisk + TypedAll(kFive) +
                "<F3>1"
                "8")
                .exit_code,
            0);
  // The game: its own four categories on the program disk, ours chosen from the data disk four
  // times; with every board category ours, the first spin that lands on one asks our question.
  FourCategoryProgramDisk(dir_.path(),
                          [](const std::string& tag) { return FiveQuestionCategory(tag); });
  const std::string choose =
      "11bob<Enter>"
      "7 1 "
      "7 1 "
      "7 1 "
      "7 1 ";
  for (int seed = 1; seed < 50; ++seed) {
    const RunResult r = RunTakingScreens("trivia", dir_.path(), choose + " 1",
                                         {{"TRIVIA_SEED", std::to_string(seed)}}, screens_);
    ASSERT_EQ(r.exit_code, 250) << r.stderr_text;
    const Screen& s = screens_.back();
    if (!TextAt(s, 78, 175, "Press number to choose.", 3)) continue;  // the mystery box
    bool ours = false;
    for (const char* line :
         {"What is the capital of France?", "Which river flows through the",
          "Where is the Acropolis?", "Capital of Japan", "Which city has a harbour"}) {
      ours = ours ||
             TextAt(s, 40, 74, std::string(line) + std::string(30 - std::strlen(line), ' '), 3);
    }
    EXPECT_TRUE(ours);
    return;
  }
  ADD_FAILURE() << "no seed lands on a category";
}

}  // namespace
