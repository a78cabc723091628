// Scripted runs of the editor that type accented letters, as a French or Spanish class would,
// into every typing field: the disk name, a category name, a question and its answers. The disk
// then holds the PC character set's codes, and a character the set lacks only beeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/screen_text.h"

namespace {
namespace fs = std::filesystem;
using namespace testing_support;

constexpr int kBlankDiskBeeps = 3;  // the error beeps of a disk without a list, before naming it

int Beeps(const std::string& sound_log) {
  int n = 0;
  for (std::size_t at = 0; (at = sound_log.find(" 200\n", at)) != std::string::npos; ++at) ++n;
  return n;
}

// Questions 2 to 5, plain, to make up the five a category needs.
std::string FourMoreTyped() {
  std::string keys;
  for (int i = 2; i <= 5; ++i)
    keys += "Q" + std::to_string(i) + "<Enter>a<Enter>b<Enter>c<Enter>d<Enter>";
  return keys;
}
std::string FourMoreSaved() {
  std::string file;
  for (int i = 2; i <= 5; ++i) {
    std::string q = "Q" + std::to_string(i);
    q.resize(90, ' ');
    file += q + "\r\na\r\nb\r\nc\r\nd\r\n";
  }
  return file;
}

class CateditAccents : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyProgramDisk(dir_.path());
    WriteFile(dir_ / "datadisk", "A\r\n");
    fs::create_directories(data_);
  }
  RunResult Run(const std::string& keys) {
    return RunScripted("catedit", dir_.path(), keys,
                       {{"TRIVIA_SOUND_LOG", (dir_ / "sound.log").string()},
                        {"TRIVIA_SCREEN", (dir_ / "final.png").string()}});
  }
  ScratchDir dir_;
  fs::path data_ = dir_ / "drive-a";
};

TEST_F(CateditAccents, EveryFieldTakesThePcSetsLettersAndRefusesOthersWithABeep) {
  // A blank disk is named first; "1" makes a category in slot 1, named, and its questions typed;
  // F3 "1" saves it, "8" quits. The euro sign, which the PC set lacks, is typed into the disk
  // name, the category name, the question and an answer.
  const std::string keys =
      "<Enter>\u00c9l\u00e8ve\u20ac<Enter>"
      "1Fran\u00e7ais\u20ac<Enter>"
      "Qui a \u00e9crit \u00abCandide\u00bb\u20ac?<Enter>"
      "Voltaire<Enter>Moli\u00e8re<Enter>\u00c9mile Zola\u20ac<Enter>Ni\u00f1o \u00c7<Enter>" +
      FourMoreTyped() + "<F3>18";
  const RunResult r = Run(keys);
  ASSERT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(ReadFile(data_ / "DISKNAME.TRV"), "\x90l\x8Ave\r\n");
  EXPECT_EQ(ReadFile(data_ / "CATEGORY.TRV"),
            "Fran\x87"
            "ais\r\n\r\n\r\n\r\n\r\n\r\n");
  std::string question =
      "Qui a \x82"
      "crit \xAE"
      "Candide\xAF?";
  question.resize(90, ' ');
  EXPECT_EQ(ReadFile(data_ / "Cat1.trv"),
            " 5\r\n" + question +
                "\r\nVoltaire\r\nMoli\x8Are\r\n\x90mile Zola\r\nNi\xA4o \x80\r\n" +
                FourMoreSaved());
  EXPECT_EQ(Beeps(ReadFile(dir_ / "sound.log")), kBlankDiskBeeps + 4);
}

TEST_F(CateditAccents, PcCodesTypedByNumberAndTheFieldLimitsStay) {
  // The disk name holds 10 characters, accented ones as any other: the 11th beeps. A PC code the
  // font cannot show (240) beeps too.
  const RunResult r =
      Run("<Enter><code 130><code "
          "240>\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9<Enter>");
  ASSERT_EQ(r.exit_code, 250) << r.stderr_text;
  EXPECT_EQ(ReadFile(data_ / "DISKNAME.TRV"), std::string(10, '\x82') + "\r\n");
  EXPECT_EQ(Beeps(ReadFile(dir_ / "sound.log")), kBlankDiskBeeps + 2);
  // The main menu shows the name in the PC set's glyphs.
  EXPECT_TRUE(TextAt(ReadScreenPicture(dir_ / "final.png"), 73, 6,
                     "Categories on disk: " + std::string(10, '\x82'), 3));
}

}  // namespace
