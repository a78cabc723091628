// Scripted runs of the editor's slot operations: rename, delete and print, checked on the data
// disk and the printer byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

const std::string kBeep = "0 200\n40 0\n";

// A category file of n questions "Question <i>" whose answers are "Right", "W1", "W2", "W3".
std::string CategoryFile(int n) {
  std::string text = (n < 10 ? " " : "") + std::to_string(n) + "\r\n";
  for (int i = 1; i <= n; ++i)
    text += "Question " + std::to_string(i) + "\r\nRight\r\nW1\r\nW2\r\nW3\r\n";
  return text;
}

std::string Block(int i) {
  const std::string number = (i < 10 ? " " : "") + std::to_string(i);
  return "QUESTION " + number + "  Question " + std::to_string(i) +
         "\r\n\r\n    CORRECT  Right\r\n    WRONG 1  W1\r\n    WRONG 2  W2\r\n    WRONG 3  "
         "W3\r\n\r\n\r\n";
}

class CateditCategories : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramDisk(dir_.path());
    WriteFile(dir_ / "datadisk", "A\r\n");
    fs::create_directories(data_);
    WriteFile(data_ / "DISKNAME.TRV", "Quiz\r\n");
    WriteFile(data_ / "CATEGORY.TRV", "Birds\r\n\r\nTrees\r\n\r\n\r\n\r\n");
    WriteFile(data_ / "Cat1.trv", CategoryFile(7));
    WriteFile(data_ / "Cat3.trv", CategoryFile(12));
  }
  RunResult Run(const std::string& keys) {
    return RunScripted("catedit", dir_.path(), keys,
                       {{"TRIVIA_SOUND_LOG", (dir_ / "sound.log").string()},
                        {"TRIVIA_SCREEN", (dir_ / "final.png").string()},
                        {"TRIVIA_PRINTER", (dir_ / "printer.out").string()}});
  }
  std::string List() { return ReadFile(data_ / "CATEGORY.TRV"); }
  // What the printer file got since the last look; the next listing then starts it afresh.
  std::string TakePrinted() {
    const std::string printed = ReadFile(dir_ / "printer.out");
    fs::remove(dir_ / "printer.out");
    return printed;
  }
  ScratchDir dir_;
  fs::path data_ = dir_ / "drive-a";
};

TEST_F(CateditCategories, RenameTakesTheNameAsTyped) {
  // A free slot's digit beeps once and the chooser waits on; 3 is taken.
  EXPECT_EQ(Run("<Enter>523Plants<Enter>8").exit_code, 0);
  EXPECT_EQ(List(), "Birds\r\n\r\nPlants\r\n\r\n\r\n\r\n");
  EXPECT_EQ(ReadFile(dir_ / "sound.log"), kBeep);
  // An empty name frees the slot, its file stays; blanks are a name.
  EXPECT_EQ(Run("<Enter>51<Enter>53  <Enter>8").exit_code, 0);
  EXPECT_EQ(List(), "\r\n\r\n  \r\n\r\n\r\n\r\n");
  EXPECT_TRUE(fs::exists(data_ / "Cat1.trv"));
}

TEST_F(CateditCategories, NothingChangesOnEscOrNo) {
  const std::string before = List();
  for (const char* keys :
       {"<Enter>5<Esc>8", "<Enter>53New<Esc>8", "<Enter>4<Esc>8", "<Enter>412xyz8",
        "<Enter>41<Esc>8", "<Enter>3<Esc>8", "<Enter>2<Esc>8"}) {
    EXPECT_EQ(Run(keys).exit_code, 0) << keys;
    EXPECT_EQ(List(), before) << keys;
  }
  EXPECT_FALSE(fs::exists(dir_ / "printer.out"));
}

TEST_F(CateditCategories, DeleteEmptiesTheSlotAndKeepsItsFile) {
  const std::string file = ReadFile(data_ / "Cat1.trv");
  EXPECT_EQ(Run("<Enter>41x1").exit_code, 250);
  EXPECT_EQ(List(), "\r\n\r\nTrees\r\n\r\n\r\n\r\n");
  EXPECT_EQ(ReadFile(data_ / "Cat1.trv"), file);
  // The menu shows the change at once.
  EXPECT_TRUE(TextAt(ReadScreenPicture(dir_ / "final.png"), 73, 20, "1", 3));
  EXPECT_FALSE(TextAt(ReadScreenPicture(dir_ / "final.png"), 73, 20, "1 Birds", 3));
}

TEST_F(CateditCategories, AListThatCannotBeWrittenBeepsAndTheMenuKeepsTheChange) {
  fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
  const RunResult r = Run("<Enter>411");
  fs::permissions(data_, fs::perms::owner_all);
  EXPECT_EQ(r.exit_code, 250) << r.stderr_text;
  EXPECT_EQ(ReadFile(dir_ / "sound.log"), "0 200\n40 0\n40 200\n80 0\n80 200\n120 0\n");
  EXPECT_EQ(List(), "Birds\r\n\r\nTrees\r\n\r\n\r\n\r\n");
  EXPECT_FALSE(TextAt(ReadScreenPicture(dir_ / "final.png"), 73, 20, "1 Birds", 3));
}

TEST_F(CateditCategories, PrintingListsTheCategoryOfTheSlot) {
  const std::string heading = "DISK NAME: Quiz\r\n\r\nCATEGORY: Birds\r\n\r\n\r\n";
  std::string seven = heading;
  for (int i = 1; i <= 7; ++i) seven += Block(i) + (i == 6 ? "\x0C\r\n" : "");
  seven += "\x0C\r\n";
  EXPECT_EQ(Run("<Enter>31 8").exit_code, 0);
  EXPECT_EQ(TakePrinted(), seven);

  std::string twelve = "DISK NAME: Quiz\r\n\r\nCATEGORY: Trees\r\n\r\n\r\n";
  for (int i = 1; i <= 12; ++i) twelve += Block(i) + (i % 6 == 0 ? "\x0C\r\n" : "");
  EXPECT_EQ(Run("<Enter>33<F1>8").exit_code, 0);
  EXPECT_EQ(TakePrinted(), twelve);

  // Esc before it starts sends nothing; Esc typed during printing stops after that question,
  // and what was printed up to there goes out.
  EXPECT_EQ(Run("<Enter>31<Esc>8").exit_code, 0);
  EXPECT_FALSE(fs::exists(dir_ / "printer.out"));
  EXPECT_EQ(Run("<Enter>31 <ahead>x<ahead><Esc>8").exit_code, 0);
  EXPECT_EQ(TakePrinted(), heading + Block(1) + Block(2));
}

TEST_F(CateditCategories, ACountOfNothingPrintsTheHeadingOnly) {
  WriteFile(data_ / "Cat1.trv", "x\r\nQuestion\r\n");
  EXPECT_EQ(Run("<Enter>31 8").exit_code, 0);
  EXPECT_EQ(ReadFile(dir_ / "printer.out"), "DISK NAME: Quiz\r\n\r\nCATEGORY: Birds\r\n\r\n\r\n");
}

TEST_F(CateditCategories, EachListingIsAppendedToThePrinterFile) {
  // Paper already in the printer, then two runs of the editor, the second printing twice.
  WriteFile(dir_ / "printer.out", "Printed before\r\n");
  EXPECT_EQ(Run("<Enter>31 8").exit_code, 0);
  const std::string birds = ReadFile(dir_ / "printer.out").substr(16);
  EXPECT_EQ(birds.substr(0, 36), "DISK NAME: Quiz\r\n\r\nCATEGORY: Birds\r\n");
  EXPECT_EQ(Run("<Enter>33 3"
                "1 8")
                .exit_code,
            0);
  const std::string printed = ReadFile(dir_ / "printer.out");
  EXPECT_EQ(printed.substr(0, 16 + birds.size()), "Printed before\r\n" + birds);
  const std::string second_run = printed.substr(16 + birds.size());
  EXPECT_EQ(second_run.substr(0, 36), "DISK NAME: Quiz\r\n\r\nCATEGORY: Trees\r\n");
  EXPECT_TRUE(second_run.ends_with(birds)) << second_run;
}

TEST_F(CateditCategories, WithoutAPrinterSettingEachListingIsANewFile) {
  const fs::path home = dir_ / "home";
  for (int run = 0; run < 2; ++run) {
    const RunResult r =
        RunScripted("catedit", dir_.path(), "<Enter>31 8", {{"XDG_DATA_HOME", home.string()}});
    ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("printouts/listing-"), std::string::npos) << r.stderr_text;
  }
  int files = 0;
  for (const auto& e : fs::directory_iterator(home / "quimbaly-trivia" / "printouts")) {
    EXPECT_EQ(ReadFile(e.path()).substr(0, 17), "DISK NAME: Quiz\r\n");
    ++files;
  }
  EXPECT_EQ(files, 2);
}

}  // namespace
