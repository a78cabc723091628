// quiztool run as a program on data disks in a scratch folder (drive L is folder drive-l there):
// `check` on a disk with each kind of fault, refused imports that write nothing, and imports whose
// categories list, export and print as the editor has them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fixture_disk.h"
#include "tests/support/run_program.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

// The last line gets its CR LF too, and an empty text becomes a bare CR LF. In a category list
// that is a free slot: the position of the line is the slot number.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// A category file: the count line, then five lines a question.
std::string CategoryFile(const std::string& count,
                         const std::vector<std::vector<std::string>>& questions) {
  // The count is taken as text and never checked against the questions, so a case can make the two
  // disagree, such as " 7" over six questions, or pass a count of the wrong width, such as "100".
  std::vector<std::string> lines = {count};
  for (const auto& q : questions) lines.insert(lines.end(), q.begin(), q.end());
  return Crlf(lines);
}

// The order is that of the file: question, correct answer, three wrong answers. The number in each
// text keeps all texts of a generated file different, so no answer equals another by accident.
std::vector<std::string> Q(int i) {
  const std::string n = std::to_string(i);
  return {"Question " + n, "Right " + n, "Wrong A" + n, "Wrong B" + n, "Wrong C" + n};
}

std::vector<std::vector<std::string>> Qs(int n) {
  std::vector<std::vector<std::string>> qs;
  for (int i = 1; i <= n; ++i) qs.push_back(Q(i));
  return qs;
}

// The three display lines of a question, each filled with blanks to 30.
std::string Lines(std::string l1, std::string l2 = "", std::string l3 = "") {
  // resize also cuts a text longer than 30, so the result is 90 bytes whatever comes in. "What is
  // the capital of France" has 29 characters and gets one blank. Bytes equal characters here
  // because accented letters are passed as single bytes of the PC character set.
  for (std::string* l : {&l1, &l2, &l3}) l->resize(30, ' ');
  return l1 + l2 + l3;
}

// Five is the smallest number of questions that check accepts. The last line, "Wrong C5" with its
// CR LF, is 10 bytes, so cutting 10 bytes off the end leaves four whole questions and four lines
// of the fifth.
const std::string kFiveQuestions = CategoryFile(" 5", Qs(5));

// Every file of a folder with its bytes, to show that a refused command changed nothing.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // Keyed by file name, so two snapshots compare equal whatever order the directory is read in.
  // Folders are noted but not entered: a change inside a subfolder does not show.
  std::map<std::string, std::string> files;
  // A directory_iterator on a missing folder would throw. A missing folder and an empty one
  // therefore give the same empty result, and a test that must tell them apart has to ask
  // fs::exists.
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::directory_iterator(folder)) {
    files[e.path().filename().string()] = e.is_regular_file() ? ReadFile(e.path()) : "<folder>";
  }
  return files;
}

class QuiztoolDisk : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(disk_); }

  // The arguments go to the program as they are, with no shell between, so blanks, "|" and empty
  // texts need no quoting. Use this one when the test looks at the exit code or at stderr.
  RunResult Tool(const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env = {}) {
    std::vector<std::string> argv = {ProgramPath("quiztool")};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, dir_.path(), env);
  }
  // The same with standard output kept in dir/out.
  RunResult ToolToFile(const std::string& args) {
    // The shell splits the arguments, so a path with a blank must come with its own quotes. The
    // exit code is still that of quiztool, as it is the last command the shell runs. The
    // redirection empties the file first, so it holds the output of the latest run alone.
    return RunCommand({"/bin/sh", "-c", ProgramPath("quiztool") + " " + args + " > out"},
                      dir_.path());
  }
  // Reads what the latest ToolToFile left. Tool does not write this file, so a call to it in
  // between changes nothing here.
  std::string Out() { return ReadFile(dir_ / "out"); }

  // Writes over files of the same name and leaves the others in place; it never removes one.
  void Disk(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) WriteFile(disk_ / name, bytes);
  }

  ScratchDir dir_;
  // Must stay below dir_: members are initialised in the order they are declared, and this path is
  // built from dir_.
  fs::path disk_ = dir_ / "drive-a";
};

// One disk to check, given as its differences from a good disk. Besides real contents, a file's
// text may be "", which takes the file away, or "<folder>", which puts a folder in its place.
struct CheckCase {
  const char* name;
  std::map<std::string, std::string> files;  // on drive A
  // Must not be empty: its last line decides the expected exit code. Each entry may be just a part
  // of a line, and the report may hold other lines between them.
  std::vector<std::string> report;           // lines the report must hold, in order
};

TEST_F(QuiztoolDisk, CheckReportsEachKindOfFaultByCategoryQuestionAndField) {
  // Slots 1 and 2 are in use and the other four are free. Most faults go into slot 2, so slot 1
  // stays a sound category next to the faulty one.
  const std::string kList = Crlf({"Good", "Faulty", "", "", "", ""});
  const std::vector<CheckCase> cases = {
      {"a disk without faults",
       {{"CATEGORY.TRV", kList},
        {"DISKNAME.TRV", "Quiz\r\n"},
        {"Cat1.trv", kFiveQuestions},
        {"Cat2.trv", kFiveQuestions}},
       {"slot 1 \"Good\" (A:Cat1.trv): 5 questions, fine", "No problems found."}},
      {"too few questions",
       {{"Cat2.trv", CategoryFile(" 4", Qs(4))}},
       {"slot 2 \"Faulty\" (A:Cat2.trv):", "  only 4 question(s); a category needs at least 5"}},
      {"blank and empty texts, a gap, equal answers",
       {{"Cat2.trv", CategoryFile(" 6", {Q(1),
                                         {"Question 2", "Right", "  ", "B", "C"},
                                         {"Question 3", "", "A", "B", "C"},
                                         {"", "", "", "", ""},
                                         {"Question 5", "Same", "A", "Same", "C"},
                                         Q(6)})}},
       {"  question 2, wrong answer 1: holds only blanks", "  question 3, correct answer: is empty",
        "  question 4: is empty, a gap among the questions",
        "  question 5, wrong answer 2: the same as the correct answer"}},
      {"texts longer than their fields",
       {{"Cat2.trv", CategoryFile(" 5", {{std::string(95, 'q'), "a", "b", "c", "d"},
                                         {"Question 2", std::string(30, 'r'), "b", "c", "d"},
                                         Q(3),
                                         Q(4),
                                         Q(5)})}},
       {"  question 1, question: 95 characters; a question holds 90",
        "  question 2, correct answer: 30 characters; an answer holds 28"}},
      {"count 7, six questions",
       {{"Cat2.trv", CategoryFile(" 7", Qs(6))}},
       {"  the count line \" 7\" says 7; the file holds 6 question(s)"}},
      {"more questions than the count",
       {{"Cat2.trv", CategoryFile(" 5", Qs(6))}},
       {"  the count line \" 5\" says 5; the file holds 6 question(s)"}},
      {"a file that ends inside a question",
       {{"Cat2.trv", kFiveQuestions.substr(0, kFiveQuestions.size() - 10)}},
       {"  the count line \" 5\" says 5; the file holds 4 question(s) and 4 line(s) more"}},
      {"a count line longer than its field",
       {{"Cat2.trv", CategoryFile("100", Qs(10))}},
       {"  the count line \"100\" has 3 characters; the programs read \"10\""}},
      {"a count above 50",
       {{"Cat2.trv", CategoryFile("60", Qs(5))}},
       {"  the count line says 60; a category holds at most 50",
        "  the count line \"60\" says 60; the file holds 5 question(s)"}},
      {"a missing category file",
       {{"Cat2.trv", ""}},
       {"slot 2 \"Faulty\" (A:Cat2.trv):",
        "  cannot be read: missing; the game stops with error 2"}},
      {"an unreadable category file",
       {{"Cat2.trv", "<folder>"}},
       {"  cannot be read: access denied (DOS error 5); the game stops with error 5"}},
      {"names too long or blank, no disk name",
       {{"CATEGORY.TRV", Crlf({"Good", "Faulty", "Fifteen letters", "   ", "", ""})},
        {"DISKNAME.TRV", ""},
        {"Cat3.trv", kFiveQuestions},
        {"Cat4.trv", kFiveQuestions}},
       {"CATEGORY.TRV:",
        "  slot 3: the name has 15 characters; the list holds 12, the programs read \"Fifteen "
        "lett\"",
        "  slot 4: the name holds only blanks",
        "DISKNAME.TRV:", "  missing; the editor stops on this disk with error 2"}},
      {"no category list", {{"CATEGORY.TRV", ""}}, {"CATEGORY.TRV:", "  missing: no data disk"}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A good disk, then the case's files over it; an empty text removes the file.
    fs::remove_all(disk_);
    // The folder itself went with its files, and it has to exist again before anything can be
    // written into it.
    fs::create_directories(disk_);
    Disk({{"CATEGORY.TRV", kList},
          {"DISKNAME.TRV", "Quiz\r\n"},
          {"Cat1.trv", kFiveQuestions},
          {"Cat2.trv", kFiveQuestions}});
    for (const auto& [name, bytes] : c.files) {
      // Needed before a folder can take the name of a file that is there. For a name not on the
      // good disk, such as Cat3.trv, remove returns false and raises no error.
      fs::remove(disk_ / name);
      // A folder under the name of a category file exists but cannot be read as a file, which
      // check has to report as access denied and not as missing.
      if (bytes == "<folder>") fs::create_directory(disk_ / name);
      if (!bytes.empty() && bytes != "<folder>") WriteFile(disk_ / name, bytes);
    }
    const RunResult r = ToolToFile("check");
    const std::string report = Out();
    // Only a report that ends with this line goes with exit code 0; any fault found means 1.
    const bool fine = c.report.back() == "No problems found.";
    EXPECT_EQ(r.exit_code, fine ? 0 : 1) << report;
    // The search for each line starts where the match before it ended, which proves the order. "
    // missing; the editor stops" thus has to stand after "DISKNAME.TRV:". When a line is not found
    // the position stays, so one missing line does not make the later ones fail as well.
    std::size_t at = 0;
    for (const std::string& line : c.report) {
      const std::size_t found = report.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << "\nin:\n" << report;
      if (found != std::string::npos) at = found + line.size();
    }
  }
}

// A header and five questions, with the cells that are hard to carry: a comma, doubled quote
// marks, accented letters, leading blanks and line breaks inside a cell. Cells are quoted only
// where export quotes them, because one test expects this very text back from an export.
const std::string kQuizCsv =
    "question,correct,wrong1,wrong2,wrong3\r\n"
    "What is the capital of France and also a city of lights?,Paris,London,\"Rome, "
    "Italy\",Berlin\r\n"
    "\"He said \"\"hi\"\"\",Yes,No,Maybe,Never\r\n"
    "Café?,Crème,Thé,Lait,Eau\r\n"
    "\"  indented\n\nlast line only\",1,2,3,4\r\n"
    "Q5,a,b,c,d\r\n";

// The default exit code 1 is for a file or disk that stands in the way. Cases where the command
// line alone is wrong, such as --slot 7, set 2.
struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // a part of what stderr says
  int exit_code = 1;
};

TEST_F(QuiztoolDisk, RefusedImportsSayWhyAndWriteNothing) {
  // Slot 1 is in use, slot 2 is free and the disk has a name. An import into slot 2 without
  // --disk-name therefore meets no obstacle on the disk, and the refusal comes from what the case
  // itself gets wrong.
  Disk({{"CATEGORY.TRV", Crlf({"Good", "", "", "", "", ""})},
        {"DISKNAME.TRV", "Quiz\r\n"},
        {"Cat1.trv", kFiveQuestions}});
  WriteFile(dir_ / "quiz.csv", kQuizCsv);
  // Four cells where five are needed, and no header, so the fault is in row 1, column 5.
  WriteFile(dir_ / "short.csv", "Q,a,b,c\r\n");
  // The length is given because the text holds zero bytes. Without it the string would end at the
  // first of them, after 8 of the 16 bytes.
  WriteFile(dir_ / "binary.csv", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  fs::create_directories(dir_ / "fresh");
  fs::create_directories(dir_ / "locked");
  fs::create_directories(dir_ / "program");
  // The marker in lower case, which has to be recognised as the program disk all the same.
  WriteFile(dir_ / "program" / "trivia.exe", "marker");
  // Without the write permission nothing can be created in the folder, while read and execute
  // still let Snapshot list it.
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // With --separator semicolon, row 2 of quiz.csv has no separator in it and is one long cell that
  // starts with "What". The quote mark before "Rome" then stands in the middle of an unquoted
  // cell, hence row 2, column 1. "Thirteen chrs" has 13 characters, one more than the list holds.
  const std::vector<RefusedCase> cases = {
      {"a missing CSV file",
       {"import", "nope.csv", "--slot", "2", "--name", "X"},
       "nope.csv: no such file"},
      {"binary input",
       {"import", "binary.csv", "--slot", "2", "--name", "X"},
       "binary.csv: binary data"},
      {"wrong columns",
       {"import", "short.csv", "--slot", "2", "--name", "X"},
       "short.csv: row 1, column 5 (wrong answer 3): missing; the row has 4 cells separated by "
       "commas"},
      {"a slot out of range",
       {"import", "quiz.csv", "--slot", "7", "--name", "X"},
       "--slot 7: a slot is a number from 1 to 6",
       2},
      {"a slot that is no number",
       {"import", "quiz.csv", "--slot", "x", "--name", "X"},
       "--slot x",
       2},
      {"a name longer than the list holds",
       {"import", "quiz.csv", "--slot", "2", "--name", "Thirteen chrs"},
       "has 13 characters; the category list holds 12",
       2},
      {"a blank name",
       {"import", "quiz.csv", "--slot", "2", "--name", "  "},
       "a name cannot be empty or blank",
       2},
      {"a slot in use",
       {"import", "quiz.csv", "--slot", "1", "--name", "X"},
       "slot 1 holds \"Good\"; give --replace"},
      {"a fresh disk not named",
       {"import", "quiz.csv", "--slot", "1", "--name", "X", "--disk", "fresh"},
       "a fresh disk; name it with --disk-name"},
      {"naming a named disk",
       {"import", "quiz.csv", "--slot", "2", "--name", "X", "--disk-name", "Other"},
       "--disk-name names a fresh disk only"},
      {"a read-only disk folder",
       {"import", "quiz.csv", "--slot", "1", "--name", "X", "--disk", "locked", "--disk-name",
        "Locked"},
       "the disk is read-only"},
      {"a missing disk folder",
       {"import", "quiz.csv", "--slot", "1", "--name", "X", "--disk", "nowhere"},
       "the disk folder nowhere does not exist"},
      {"a drive mapped to a missing folder",
       {"import", "quiz.csv", "--slot", "1", "--name", "X", "--disk", "B:"},
       "its folder does not exist"},
      {"the program disk",
       {"import", "quiz.csv", "--slot", "1", "--name", "X", "--disk", "program"},
       "is the program disk"},
      {"a separator quiztool does not read",
       {"import", "quiz.csv", "--slot", "2", "--name", "X", "--separator", "|"},
       "--separator |: the separator is comma, semicolon or tab",
       2},
      {"both header options",
       {"import", "quiz.csv", "--slot", "2", "--name", "X", "--header", "--no-header"},
       "--header and --no-header: give one of them",
       2},
      {"a sheet read with a separator it was not saved with",
       {"import", "quiz.csv", "--slot", "2", "--name", "X", "--separator", "semicolon"},
       "quiz.csv: row 2, column 1: a quote mark stands where it cannot; put a cell that holds "
       "quote "
       "marks in quotes and double each quote mark in it (cells separated by semicolons)"},
      {"an unknown option",
       {"import", "quiz.csv", "--slot", "1", "--nmae", "X"},
       "takes no option --nmae",
       2},
  };
  // Never created. Drive B is mapped to it for every case, and the case with --disk B: needs it to
  // be missing.
  const fs::path drive_b = dir_ / "drive-b";
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so a file changed by one case is reported there and not again by
    // all that follow.
    const auto before = Snapshot(disk_);
    const RunResult r = Tool(c.args, {{"TRIVIA_DRIVE_B", drive_b.string()}});
    EXPECT_EQ(r.exit_code, c.exit_code) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find(c.message), std::string::npos) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("quiztool: "), std::string::npos);
    EXPECT_EQ(Snapshot(disk_), before);
    for (const char* folder : {"fresh", "locked", "program"}) {
      // The fresh and the locked folder must still be empty, and the program folder must hold its
      // marker and nothing else.
      EXPECT_EQ(Snapshot(dir_ / folder).size(), std::string(folder) == "program" ? 1u : 0u)
          << folder;
    }
    // Snapshot could not show this, as it gives the same result for a missing and an empty folder.
    EXPECT_FALSE(fs::exists(drive_b));
  }
}

TEST_F(QuiztoolDisk, ImportedCategoriesListExportAndPrintAsTheEditorHasThem) {
  // A fresh folder given directly, named by the first import.
  const fs::path folder = dir_ / "class disk";
  fs::create_directories(folder);
  WriteFile(dir_ / "quiz.csv", kQuizCsv);
  // Quoted for the shell that ToolToFile goes through: the folder name holds a blank.
  const std::string disk = "--disk \"" + folder.string() + "\"";
  // Everything below reads what this import wrote, so the test ends here if it fails.
  ASSERT_EQ(
      ToolToFile("import quiz.csv --slot 3 --name Mixed --disk-name Teacher " + disk).exit_code, 0);
  EXPECT_EQ(ReadFile(folder / "DISKNAME.TRV"), "Teacher\r\n");
  EXPECT_EQ(ReadFile(folder / "CATEGORY.TRV"), Crlf({"", "", "Mixed", "", "", ""}));
  // As the editor stores them: the count right-aligned, questions of three blank-filled display
  // lines, answers as typed, in the PC character set.
  const std::string cat3 = ReadFile(folder / "Cat3.trv");
  // "What is the capital of France and" would take 33 characters, so "and" starts the second
  // display line. Line breaks inside a cell start a new display line too, and an empty one between
  // two breaks is kept as 30 blanks. Quotes and doubled quote marks of the CSV are gone, and each
  // accented letter is one byte.
  EXPECT_EQ(cat3, Crlf({" 5",
                        Lines("What is the capital of France", "and also a city of lights?"),
                        "Paris",
                        "London",
                        "Rome, Italy",
                        "Berlin",
                        Lines("He said \"hi\""),
                        "Yes",
                        "No",
                        "Maybe",
                        "Never",
                        Lines("Caf\x82?"),
                        "Cr\x8Ame",
                        "Th\x82",
                        "Lait",
                        "Eau",
                        Lines("  indented", "", "last line only"),
                        "1",
                        "2",
                        "3",
                        "4",
                        Lines("Q5"),
                        "a",
                        "b",
                        "c",
                        "d"}));

  // Import then export gives the sheet back.
  ASSERT_EQ(ToolToFile("export --slot 3 " + disk).exit_code, 0);
  EXPECT_EQ(Out(), kQuizCsv);
  // Export then import gives the file back, here into another slot with --replace.
  WriteFile(dir_ / "again.csv", Out());
  // Slot 3 is in use by now, so the import needs --replace. The disk has its name already, and
  // giving --disk-name again would be refused.
  ASSERT_EQ(ToolToFile("import again.csv --slot 3 --name Again --replace " + disk).exit_code, 0);
  // The category's name is kept in CATEGORY.TRV alone, so a new name leaves the bytes of the
  // question file as they were.
  EXPECT_EQ(ReadFile(folder / "Cat3.trv"), cat3);
  EXPECT_EQ(ReadFile(folder / "CATEGORY.TRV"), Crlf({"", "", "Again", "", "", ""}));

  ASSERT_EQ(ToolToFile("list " + disk).exit_code, 0);
  EXPECT_EQ(Out(),
            "Disk name: Teacher\n1  (free)\n2  (free)\n3  Again          5 questions\n4  (free)\n"
            "5  (free)\n6  (free)\n");
  // Free slots are no fault: a disk with a single category passes.
  ASSERT_EQ(ToolToFile("check " + disk).exit_code, 0);
  EXPECT_NE(Out().find("No problems found."), std::string::npos);
}

// What a spreadsheet would run as a formula goes out guarded, and comes back as it was.
TEST_F(QuiztoolDisk, ExportGuardsCellsASpreadsheetWouldRun) {
  // An apostrophe in front of a sign that could start a formula is a guard and comes off on
  // import. A cell without one, such as -5 or =1+1, is taken as it stands.
  WriteFile(dir_ / "sums.csv",
            "question,correct,wrong1,wrong2,wrong3\r\n"
            "What is 2 - 7?,-5,+5,5,'-3\r\n"
            "\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",@home,=1+1,''-1,x\r\n"
            "Q3,a,b,c,d\r\nQ4,a,b,c,d\r\nQ5,a,b,c,d\r\n");
  ASSERT_EQ(Tool({"import", "sums.csv", "--slot", "1", "--name", "Sums", "--disk-name", "Quiz"})
                .exit_code,
            0);
  const std::string cat1 = ReadFile(disk_ / "Cat1.trv");
  // The sheet's own guards came off: "'-3" is the answer -3, "''-1" the answer '-1.
  EXPECT_NE(cat1.find("\r\n-5\r\n+5\r\n5\r\n-3\r\n"), std::string::npos) << cat1;
  // The line ends in the searched text make each answer match as a whole line, so "-1" with its
  // apostrophe lost would not pass.
  EXPECT_NE(cat1.find("\r\n@home\r\n=1+1\r\n'-1\r\nx\r\n"), std::string::npos) << cat1;

  ASSERT_EQ(ToolToFile("export --slot 1").exit_code, 0);
  // The minus in "What is 2 - 7?" is not the first character, so that cell goes out bare, as does
  // 5. The answers -5, +5 and -3 get the apostrophe and are quoted.
  EXPECT_NE(Out().find("What is 2 - 7?,\"'-5\",\"'+5\",5,\"'-3\"\r\n"), std::string::npos) << Out();
  // The answer '-1 looks guarded already and still gets one more apostrophe. Otherwise the next
  // import would take its own apostrophe for a guard and store -1.
  EXPECT_NE(
      Out().find("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",\"'@home\",\"'=1+1\",\"''-1\",x\r\n"),
      std::string::npos)
      << Out();
  WriteFile(dir_ / "again.csv", Out());
  ASSERT_EQ(Tool({"import", "again.csv", "--slot", "2", "--name", "Again"}).exit_code, 0);
  EXPECT_EQ(ReadFile(disk_ / "Cat2.trv"), cat1);
}

// Questions typed into the editor's question box and the same questions imported from a sheet
// give the same category file byte for byte, and its export gives the sheet back: words that
// end in a line's last column, a word one longer, words longer than a line, blanks typed twice.
TEST_F(QuiztoolDisk, ImportLaysQuestionsOutAsTypingThemInTheEditorDoes) {
  // The first text fills line one exactly: 9 + 1 + 9 + 1 + 10 = 30. With "abcdefghijk" it would be
  // 31, so that word moves down. The fourth has 92 characters and still fits the 90 of a question,
  // because the blanks at its two line breaks take no room in three full lines.
  const std::vector<std::string> questions = {
      "abcdefghi abcdefghi abcdefghij next",
      "In which year did the painter Vincent van Gogh cut off a bit of his left ear?",
      "Which river flows through Vienna, Budapest and Belgrade?",
      "abcdefghi abcdefghi abcdefghij abcdefghi abcdefghi abcdefghij abcdefghi abcdefghi "
      "abcdefghij",
      "abcdefghi abcdefghi abcdefghi x y",
      "abcdefghi abcdefghi abcdefghijk more",
      "abcdefghi abcdefghi abcdefghij abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi "
      "abcdefghi",
      "Supercalifragilisticexpialidocious is a long word",
      "Two  blanks  kept when short",
      " A blank first",
  };
  // The keys and the sheet are built side by side from the same texts. The disk name Quiz and the
  // category name Typed have to match the options of the import below, or the two category lists
  // would differ.
  std::string keys = "<Enter>Quiz<Enter>1Typed<Enter>";
  std::string csv = "question,correct,wrong1,wrong2,wrong3\r\n";
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    keys += questions[i] + "<Enter>Right " + n + "<Enter>W1<Enter>W2<Enter>W3<Enter>";
    // The sheet is later compared with an export, so a cell may be quoted only where export does
    // it: for a comma, as in the Vienna question, or a leading blank.
    const bool quoted = questions[i].find(',') != std::string::npos || questions[i][0] == ' ';
    csv += (quoted ? "\"" + questions[i] + "\"" : questions[i]) + ",Right " + n + ",W1,W2,W3\r\n";
  }
  keys += "<F3>18";
  // Has to come before the editor runs, which needs its program disk in the scratch folder.
  ProgramDiskWithoutCategories(dir_.path());
  const RunResult typed = RunScripted("catedit", dir_.path(), keys);
  ASSERT_EQ(typed.exit_code, 0) << typed.stderr_text;
  const std::string typed_file = ReadFile(disk_ / "Cat1.trv");
  // Two empty files would compare equal further down and prove nothing.
  ASSERT_FALSE(typed_file.empty());

  const fs::path sheet_disk = dir_ / "sheet disk";
  // A second disk lets both ways of entry use slot 1, so the category lists can be compared as
  // well as the question files.
  fs::create_directories(sheet_disk);
  WriteFile(dir_ / "typed.csv", csv);
  ASSERT_EQ(Tool({"import", "typed.csv", "--slot", "1", "--name", "Typed", "--disk-name", "Quiz",
                  "--disk", sheet_disk.string()})
                .exit_code,
            0);
  EXPECT_EQ(ReadFile(sheet_disk / "Cat1.trv"), typed_file);
  EXPECT_EQ(ReadFile(sheet_disk / "CATEGORY.TRV"), ReadFile(disk_ / "CATEGORY.TRV"));

  // Each question goes out as one line of text, the word the box split as its two parts, and
  // that sheet comes in as the same file again.
  ASSERT_EQ(ToolToFile("export --slot 1").exit_code, 0);
  std::string exported = csv;
  const std::string split = "Supercalifragilisticexpialidoc";
  // The long word has 34 letters and the box breaks it after 30, so the export reads
  // "Supercalifragilisticexpialidoc ious". This blank is the only difference from the sheet that
  // was imported.
  exported.insert(exported.find(split) + split.size(), " ");
  EXPECT_EQ(Out(), exported);
  WriteFile(dir_ / "exported.csv", Out());
  ASSERT_EQ(Tool({"import", "exported.csv", "--slot", "2", "--name", "Again", "--disk",
                  sheet_disk.string()})
                .exit_code,
            0);
  // The first part of the split word fills line one by itself and "ious" begins line two, so the
  // added blank falls on the line break and leaves no trace in the file.
  EXPECT_EQ(ReadFile(sheet_disk / "Cat2.trv"), typed_file);
}

TEST_F(QuiztoolDisk, PrintGivesTheEditorsListingByteForByte) {
  // Existing files in other letter cases are the same files, as on the programs' disks.
  Disk({{"category.trv", Crlf({"Good", "Mixed", "", "", "", ""})},
        {"DiskName.TRV", "Quiz\r\n"},
        {"CAT1.TRV", kFiveQuestions}});
  WriteFile(dir_ / "quiz.csv", kQuizCsv);
  // The list names slot 2 already, although it has no category file yet, so --replace is given.
  ASSERT_EQ(Tool({"import", "quiz.csv", "--slot", "2", "--name", "Mixed", "--replace"}).exit_code,
            0);
  // A list written under the name CATEGORY.TRV beside category.trv would make five files.
  EXPECT_EQ(Snapshot(disk_).size(), 4u);  // Cat2.trv added, the list replaced in place
  ASSERT_EQ(ToolToFile("print --slot 2 --disk a").exit_code, 0);
  // Kept in a variable because the last command of this test writes over the output file.
  const std::string printed = Out();
  EXPECT_TRUE(printed.starts_with("DISK NAME: Quiz\r\n\r\nCATEGORY: Mixed\r\n")) << printed;
  // In UTF-8, as the editor's printer gets it.
  EXPECT_NE(printed.find("QUESTION  3  Caf\u00e9? "), std::string::npos) << printed;

  // The editor: take the data disk, "3" print, slot 2, any key to begin, "8" quit.
  ProgramDiskWithoutCategories(dir_.path());
  // TRIVIA_PRINTER names the file that receives what the editor prints, which is then compared
  // with the listing from quiztool.
  const RunResult r = RunScripted("catedit", dir_.path(), "<Enter>32 8",
                                  {{"TRIVIA_PRINTER", (dir_ / "printer.txt").string()}});
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(printed, ReadFile(dir_ / "printer.txt"));

  EXPECT_EQ(ToolToFile("print --slot 3").exit_code, 1);  // a free slot
}

}  // namespace
