// The programs' command line in-process: which arguments run the program, which end it with 0
// or 2, and what the settings flags hand to the settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/settings.h"
#include "tests/support/run_program.h"

namespace {

constexpr platform::ProgramHelp kHelp{"prog", "A program for tests.\n", "quimbaly prog"};

class PlatformCommandLine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No settings file of the machine's, and no environment setting over the flags.
    static testing_support::ScratchDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    for (const char* name :
         {"TRIVIA_ASPECT", "TRIVIA_PRINTER", "TRIVIA_PRINTER_CHARSET", "TRIVIA_SCREENSHOT_DIR"}) {
      ::unsetenv(name);
    }
  }
};

TEST_F(PlatformCommandLine, WhatEachArgumentDoes) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> result;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"--deal"}, std::nullopt},
      {{"--answer-time=30", "--printer=|lp -d class"}, std::nullopt},
      {{"--help"}, 0},
      {{"-h"}, 0},
      {{"--version"}, 0},
      {{"--bogus", "--help"}, 0},  // help is given whatever else is there
      {{"--bogus"}, platform::kExitUsage},
      {{"--deal", "extra"}, platform::kExitUsage},
      {{"-"}, platform::kExitUsage},
      {{"--"}, platform::kExitUsage},
      {{"--winner="}, platform::kExitUsage},
      {{"--DEAL"}, platform::kExitUsage},
      {{"--deal=on", "--help=no"}, platform::kExitUsage},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(platform::ReadCommandLine(kHelp, c.args), c.result) << joined;
  }
}

TEST_F(PlatformCommandLine, FlagsBecomeSettingsTheLastOneWinning) {
  ASSERT_EQ(platform::ReadCommandLine(kHelp, {"--show-answer", "--answer-time=30",
                                              "--answer-time=45", "--printer=|lp -d a=b"}),
            std::nullopt);
  EXPECT_EQ(platform::SettingValue("show-answer"), "yes");
  EXPECT_EQ(platform::SettingValue("answer-time"), "45");
  EXPECT_EQ(platform::SettingValue("printer"), "|lp -d a=b");
  // The environment still wins over a flag.
  ::setenv("TRIVIA_PRINTER", "/tmp/paper", 1);
  EXPECT_EQ(platform::SettingValue("printer"), "/tmp/paper");
  ::unsetenv("TRIVIA_PRINTER");
}

// Every key the settings know is a flag, and --help names each of them; a value the key cannot
// take is refused as the settings file would refuse it.
TEST_F(PlatformCommandLine, EveryKeyIsAFlagAndInTheHelp) {
  const std::string help = platform::HelpText(kHelp);
  for (std::string_view key : platform::kSettingKeys) {
    const std::string flag = "--" + std::string(key);
    std::string value;
    for (const char* candidate : {"no", "fit", "1:1", "off", "/tmp/shots", "cp437", "30"}) {
      if (platform::SettingValueProblem(key, candidate).empty()) {
        value = candidate;
        break;
      }
    }
    ASSERT_FALSE(value.empty()) << key;
    EXPECT_EQ(platform::ReadCommandLine(kHelp, {flag + "=" + value}), std::nullopt) << key;
    EXPECT_EQ(platform::SettingValue(key), value) << key;
    EXPECT_NE(help.find(flag + "="), std::string::npos) << key;
  }
  EXPECT_EQ(platform::ReadCommandLine(kHelp, {"--answer-time=3"}), 2);
  EXPECT_EQ(platform::ReadCommandLine(kHelp, {"--deal=maybe"}), 2);
}

}  // namespace
