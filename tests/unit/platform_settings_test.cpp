// The settings file and who wins: the lines a file may hold, the ones it cannot use (named on
// stderr by number and text, then skipped), a file that cannot be read; and the environment over
// the command line's flags over the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;
using testing_support::WriteFile;
using Values = std::map<std::string, std::string, std::less<>>;

// Follows a setting from a line of text to the answer a program gets. The table calls
// ReadSettingsFile directly, which hands back values and problems for one path. The chain tests go
// through state shared by the whole program: the file is read at the first lookup and kept, flags
// are stored beside it, and the environment can still change the answer later. That state outlives
// a test, so SettingsChain calls ForgetSettings before and after each one. HOME and
// XDG_CONFIG_HOME are put back by the tests that change them.
struct FileCase {
  const char* name;
  std::optional<std::string> text;  // nullopt: no file at all
  Values values;
  // Each problem's text after "<path>: ", in order.
  std::vector<std::string> problems;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileTable : public ::testing::TestWithParam<FileCase> {
 protected:
  // The table expects ~/ to turn into this folder, whoever runs the tests. The old value is
  // already in home_ by now, as members are initialised before SetUp runs.
  void SetUp() override { ::setenv("HOME", "/home/teacher", 1); }
  void TearDown() override {
    if (home_) {
      ::setenv("HOME", home_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  ScratchDir dir_;
  // Copied into a string, because a later setenv may change or free what getenv points to. An
  // unset HOME stays apart from an empty one, so TearDown can restore either.
  std::optional<std::string> home_ = [] {
    const char* home = std::getenv("HOME");
    return home ? std::optional<std::string>(home) : std::nullopt;
  }();
};

TEST_P(SettingsFileTable, ReadsTheUsableLinesAndNamesTheOthers) {
  const FileCase& c = GetParam();
  const fs::path path = dir_ / "settings.ini";
  if (c.text) WriteFile(path, *c.text);
  const platform::SettingsFile read = platform::ReadSettingsFile(path.string());
  EXPECT_EQ(read.values, c.values);
  std::vector<std::string> problems;
  for (const std::string& p : read.problems) {
    // The two extra characters are the colon and the blank. The ASSERT also guards the substr
    // below, which would throw on a text shorter than the prefix.
    ASSERT_EQ(p.compare(0, path.string().size() + 2, path.string() + ": "), 0) << p;
    problems.push_back(p.substr(path.string().size() + 2));
  }
  EXPECT_EQ(problems, c.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileTable,
    ::testing::Values(
        FileCase{"every key, with comments, blank lines and spaces",
                 "# For the projector\n"
                 "\n"
                 "fullscreen = yes\n"
                 "scaling=fit\n"
                 "   aspect   =   1:1   \n"
                 "sound = off\n"
                 "screenshots = /srv/class/shots\n"
                 "printer = |lp -d hall\n"
                 "printer-charset = utf-8\n"
                 "  # classroom rules\n"
                 "deal = on\n"
                 "show-answer = yes\n"
                 "answer-time = 30\n"
                 "winner = no\n",
                 {{"fullscreen", "yes"},
                  {"scaling", "fit"},
                  {"aspect", "1:1"},
                  {"sound", "off"},
                  {"screenshots", "/srv/class/shots"},
                  {"printer", "|lp -d hall"},
                  {"printer-charset", "utf-8"},
                  {"deal", "on"},
                  {"show-answer", "yes"},
                  {"answer-time", "30"},
                  {"winner", "no"}},
                 {}},
        FileCase{"written on Windows: a byte-order mark, CR LF, words in capitals",
                 "\xEF\xBB\xBF"
                 "fullscreen = Yes\r\nscaling = FIT\r\nprinter-charset = CP437\r\n",
                 {{"fullscreen", "yes"}, {"scaling", "fit"}, {"printer-charset", "cp437"}},
                 {}},
        FileCase{"a later line wins; the answer time's bounds are allowed",
                 "answer-time = 5\nanswer-time = 240\nsound = on\nsound = no\n",
                 {{"answer-time", "240"}, {"sound", "no"}},
                 {}},
        FileCase{
            "paths in the home folder",
            "screenshots = ~/Class shots\nprinter = ~/lpt.txt\n",
            {{"screenshots", "/home/teacher/Class shots"}, {"printer", "/home/teacher/lpt.txt"}},
            {}},
        FileCase{"lines that cannot be used are named, and the good ones kept",
                 "fullscreen = maybe\n"
                 "answer-time = 3\n"
                 "winner = on\n"
                 "answer-time = 241\n"
                 "answer-time = 30s\n"
                 "colour = red\n"
                 "Fullscreen = yes\n"
                 "just some words\n"
                 "= yes\n"
                 "scaling =\n"
                 "scaling = stretch\n"
                 "aspect = 16:9\n"
                 "screenshots = shots\n"
                 "printer = |\n"
                 "printer-charset = latin1\n"
                 "fullscreen = yes # for the hall\n",
                 {{"winner", "on"}},
                 {"line 1 skipped: fullscreen = maybe (fullscreen takes yes or no)",
                  "line 2 skipped: answer-time = 3 (answer-time takes a number from 5 to 240)",
                  "line 4 skipped: answer-time = 241 (answer-time takes a number from 5 to 240)",
                  "line 5 skipped: answer-time = 30s (answer-time takes a number from 5 to 240)",
                  "line 6 skipped: colour = red (there is no setting \"colour\")",
                  "line 7 skipped: Fullscreen = yes (there is no setting \"Fullscreen\")",
                  "line 8 skipped: just some words (not key = value)",
                  "line 9 skipped: = yes (not key = value)",
                  "line 10 skipped: scaling = (scaling takes whole or fit)",
                  "line 11 skipped: scaling = stretch (scaling takes whole or fit)",
                  "line 12 skipped: aspect = 16:9 (aspect takes 4:3 or 1:1)",
                  "line 13 skipped: screenshots = shots (screenshots takes a folder: a path from "
                  "/ or ~/)",
                  "line 14 skipped: printer = | (printer takes a file, or | and a command)",
                  "line 15 skipped: printer-charset = latin1 (printer-charset takes utf-8 or "
                  "cp437)",
                  "line 16 skipped: fullscreen = yes # for the hall (fullscreen takes yes or "
                  "no)"}},
        FileCase{"a line is quoted safely: control characters shown as ?, a long one cut short",
                 "sound = \x1b[2Jon\n" + std::string(100, 'x') + "\n",
                 {},
                 {"line 1 skipped: sound = ?[2Jon (sound takes yes or no)",
                  "line 2 skipped: " + std::string(80, 'x') + "... (not key = value)"}},
        FileCase{"no file: nothing set, nothing said", std::nullopt, {}, {}},
        FileCase{"an empty file", "", {}, {}},
        FileCase{"a file without a last line break", "deal = on", {{"deal", "on"}}, {}},
        FileCase{"a file far too long is read only so far",
                 "deal = on\n" + std::string(70000, '#') + "\nwinner = on\n",
                 {{"deal", "on"}},
                 {"longer than 65536 bytes; the rest is not read"}}));

// A folder where the file should be cannot be read (a file without read permission would be
// read anyway by root, whom tests may run as).
TEST(SettingsFile, OneThatCannotBeReadIsNamedOnce) {
  ScratchDir dir;
  fs::create_directory(dir / "settings.ini");
  const platform::SettingsFile read = platform::ReadSettingsFile((dir / "settings.ini").string());
  EXPECT_TRUE(read.values.empty());
  // Stops the test when the list is empty, since problems[0] would then be out of range.
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0], (dir / "settings.ini").string() + ": not read: Is a directory");
}

TEST(SettingsFile, LivesInTheConfigFolder) {
  ScratchDir dir;
  // Gives back a copy, and nullopt for a variable that is not set, so the loop at the end can tell
  // whether to set it again or remove it.
  const auto keep = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto config = keep("XDG_CONFIG_HOME"), home = keep("HOME");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  ::setenv("HOME", "/home/teacher", 1);
  EXPECT_EQ(platform::SettingsFilePath(), "/cfg/quimbaly-trivia/settings.ini");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  // An empty variable counts as unset, and the path falls back to .config under HOME.
  EXPECT_EQ(platform::SettingsFilePath(), "/home/teacher/.config/quimbaly-trivia/settings.ini");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not a base folder: ignored, as the standard says
  EXPECT_EQ(platform::SettingsFilePath(), "/home/teacher/.config/quimbaly-trivia/settings.ini");
  ::unsetenv("HOME");
  // XDG_CONFIG_HOME still holds the relative path here, so without HOME there is no base folder
  // left, and the answer is an empty path.
  EXPECT_EQ(platform::SettingsFilePath(), "");
  // Reached even after a failed check, because EXPECT does not leave the test; an ASSERT above
  // would leave the changed variables to later tests. The type of the first pair also fixes what
  // the second is built as.
  for (const auto& [name, value] : {std::pair{"XDG_CONFIG_HOME", config}, {"HOME", home}}) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
}

// The whole chain as a program sees it: a settings file in $XDG_CONFIG_HOME, flags from its
// command line, the environment.
class SettingsChain : public ::testing::Test {
 protected:
  // Makes dir_ the config folder and clears the variables, so that the settings of whoever runs
  // the tests cannot win. Forgetting what was loaded makes the first lookup read the file this
  // test writes.
  void SetUp() override {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config) config_ = config;
    ::setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    fs::create_directories(dir_ / "quimbaly-trivia");
    for (const char* name : kVariables) ::unsetenv(name);
    platform::ForgetSettings();
  }
  // GoogleTest calls this after a failed ASSERT as well, so flags and variables do not reach the
  // next test.
  void TearDown() override {
    for (const char* name : kVariables) ::unsetenv(name);
    if (config_) {
      ::setenv("XDG_CONFIG_HOME", config_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    platform::ForgetSettings();
  }
  // Call it before the first lookup in a test: from then on the values already read are used, and
  // a new text goes unnoticed until ForgetSettings.
  void File(const std::string& text) { WriteFile(dir_ / "quimbaly-trivia" / "settings.ini", text); }

  // A variable that overrides a setting belongs in this list. One left out could come in from the
  // shell that started the tests, or pass from one test to the next.
  static constexpr const char* kVariables[] = {"TRIVIA_ASPECT", "TRIVIA_PRINTER",
                                               "TRIVIA_PRINTER_CHARSET", "TRIVIA_SCREENSHOT_DIR"};
  ScratchDir dir_;
  std::optional<std::string> config_;
};

// Each source is nullopt when it says nothing, which keeps an absent environment variable apart
// from an empty one; value is what the lookup must return.
struct WinnerCase {
  const char* name;
  const char* key;
  std::optional<std::string> file, flag, environment;
  std::optional<std::string> value;
};
void PrintTo(const WinnerCase& c, std::ostream* os) { *os << c.name; }

// SettingsChain already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SettingsWinner : public SettingsChain, public ::testing::WithParamInterface<WinnerCase> {};

TEST_P(SettingsWinner, EnvironmentOverFlagOverFile) {
  const WinnerCase& c = GetParam();
  if (c.file) File(std::string(c.key) + " = " + *c.file + "\n");
  if (c.flag) platform::SetCommandLineSetting(c.key, *c.flag);
  if (c.environment) {
    // Chooses between two variables only: a case that fills in the environment needs aspect or
    // printer as its key, or its value lands in TRIVIA_PRINTER.
    const std::string variable =
        std::string(c.key) == "aspect" ? "TRIVIA_ASPECT" : "TRIVIA_PRINTER";
    ::setenv(variable.c_str(), c.environment->c_str(), 1);
  }
  EXPECT_EQ(platform::SettingValue(c.key), c.value);
}

// After the key come file, flag, environment and the expected winner. For printer with all three
// given, /tmp/x from the environment wins; without it the flag's |lp does, and without that the
// file's /srv/lpt. An empty TRIVIA_ASPECT falls through to the file's 1:1.
INSTANTIATE_TEST_SUITE_P(
    Sources, SettingsWinner,
    ::testing::Values(
        WinnerCase{"nothing anywhere", "printer", {}, {}, {}, std::nullopt},
        WinnerCase{"the file alone", "printer", "/srv/lpt", {}, {}, "/srv/lpt"},
        WinnerCase{"a flag over the file", "printer", "/srv/lpt", "|lp", {}, "|lp"},
        WinnerCase{"a flag without a file", "answer-time", {}, "30", {}, "30"},
        WinnerCase{"the environment over flag and file", "printer", "/srv/lpt", "|lp", "/tmp/x",
                   "/tmp/x"},
        WinnerCase{"the environment over the file", "aspect", "1:1", {}, "4:3", "4:3"},
        WinnerCase{"an empty environment variable counts as unset", "aspect", "1:1", {}, "", "1:1"},
        WinnerCase{"a key without an environment variable", "deal", "off", "yes", {}, "yes"}));

TEST_F(SettingsChain, TypedGettersTakeTheWinningValue) {
  File("fullscreen = on\nanswer-time = 45\nscaling = Fit\naspect = 1:1\nsound = off\n");
  // The fallback is the opposite of what the file says, here and for sound, so the right answer
  // can only come from the file.
  EXPECT_TRUE(platform::SettingOn("fullscreen", false));
  EXPECT_FALSE(platform::SettingOn("sound", true));
  EXPECT_TRUE(platform::SettingOn("winner", true));  // unset: as the caller says
  EXPECT_EQ(platform::SettingNumber("answer-time", 15), 45);
  EXPECT_TRUE(platform::SettingIs("scaling", "fit"));
  // False stands for square pixels, which is what 1:1 asks for; 4:3 gives true.
  EXPECT_FALSE(platform::AspectSetting());

  // Flags are checked where they are used: one out of range or not a word counts as unset.
  platform::SetCommandLineSetting("answer-time", "2");
  platform::SetCommandLineSetting("fullscreen", "please");
  platform::SetCommandLineSetting("sound", "ON");
  // A flag that cannot be used still hides the file: the file's 45 is in range, yet the caller's
  // 15 comes back. In the same way "please" hides the file's "on", and the fallback false is
  // returned.
  EXPECT_EQ(platform::SettingNumber("answer-time", 15), 15);
  EXPECT_FALSE(platform::SettingOn("fullscreen", false));
  // Capitals are accepted in a flag too, and it outranks the file's "off".
  EXPECT_TRUE(platform::SettingOn("sound", false));
  EXPECT_EQ(platform::SettingValueProblem("answer-time", "2"),
            "answer-time takes a number from 5 to 240");
  // An empty text means the value can be used.
  EXPECT_EQ(platform::SettingValueProblem("answer-time", "120"), "");

  // The environment's own words for the aspect keep working.
  ::setenv("TRIVIA_ASPECT", "square", 1);
  EXPECT_FALSE(platform::AspectSetting());
  ::setenv("TRIVIA_ASPECT", "4:3", 1);
  // The answer turns to true although the file says 1:1 and was read before the variable was set,
  // so the environment is not frozen at the first lookup.
  EXPECT_TRUE(platform::AspectSetting());
}

// The file is read once per run, and what it cannot use is said then, once.
TEST_F(SettingsChain, UnusableLinesAreNamedOnStderrOnce) {
  File("deal = on\nanswer-time = 3\n");
  const std::string path = (dir_ / "quimbaly-trivia" / "settings.ini").string();
  ::testing::internal::CaptureStderr();
  platform::LoadSettings();
  EXPECT_EQ(platform::SettingValue("deal"), "on");
  // A skipped line leaves its key unset, just as if the file did not mention it.
  EXPECT_EQ(platform::SettingValue("answer-time"), std::nullopt);
  // Still inside the capture, so a second report would show up in the text compared next.
  platform::LoadSettings();
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      path + ": line 2 skipped: answer-time = 3 (answer-time takes a number from 5 to 240)\n");
  File("deal = off\n");  // a change during the run is not seen
  EXPECT_EQ(platform::SettingValue("deal"), "on");
}

}  // namespace
