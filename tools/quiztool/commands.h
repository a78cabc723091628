// The quiztool command line:
//
//   quiztool import FILE.csv --slot N --name NAME [--disk D] [--replace] [--disk-name NAME]
//   [--header] quiztool export --slot N [--disk D]          the category as CSV on standard output
//   quiztool check [--disk D]                    the editor's content check over every category
//   quiztool list [--disk D]                     the disk name and the six slots
//   quiztool print --slot N [--disk D]           the editor's printed listing on standard output
//
// D is a drive letter (default A) or a folder. Messages go to standard error.
#pragma once

#include <string>
#include <vector>

namespace quiztool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;  // refused input, problems found, a disk that failed
inline constexpr int kExitUsage = 2;     // a command line that names no valid command or option

// Runs the command of the arguments (without the program name); returns the exit code.
int RunQuiztool(const std::vector<std::string>& args);

}  // namespace quiztool
