// The programs' command line: --help, --version and the settings flags, read before anything
// else starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The exit code of a command line that cannot be used.
inline constexpr int kExitUsage = 2;

// What a program says of itself; the options every program shares are added to it.
struct ProgramHelp {
  std::string_view name;        // "trivia"
  std::string_view details;     // what it is, its keys, its files and exit codes: whole lines
  std::string_view start_with;  // the command that starts it in its program disk: "quimbaly"
};

// The family's one version number.
std::string_view Version();

// "trivia (Quimbaly Trivia) 1.0.0": the first line of --version.
std::string VersionLine(std::string_view program);

// The whole --help text, and the short usage that a wrong command line gets on stderr.
std::string HelpText(const ProgramHelp& help);
std::string UsageText(const ProgramHelp& help);

// Reads the arguments after the program name. A settings flag (--KEY=VALUE, or --KEY for "yes",
// for every key of kSettingKeys) goes to SetCommandLineSetting. --help and --version write to
// stdout and give 0; anything else (an unknown option, a plain argument, a flag without its
// value) says so on stderr with the usage and gives kExitUsage. nullopt: run the program.
std::optional<int> ReadCommandLine(const ProgramHelp& help, const std::vector<std::string>& args);

// The one line a program adds to "Runtime error 2" when the working directory is no program
// disk: where it looked and how to start it. Empty when the folder holds the marker.
std::string NoProgramDiskHint(const ProgramHelp& help);

}  // namespace platform
