/*
 * Turns the arguments after the program name into settings, or into an exit code once help, the
 * version or a complaint has been written. Arguments are read twice: first for a request for
 * information, then for settings, which are checked and stored one at a time. The help text builds
 * its flag list from the same keys the reader accepts, so the two agree on names. A separate check
 * explains a working directory that lacks the program disk's marker file.
 */
#include "platform/command_line.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/settings.h"

#ifndef TRIVIA_VERSION
#error "TRIVIA_VERSION comes from the build (CMake's project version)"
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

// What each setting takes, as --help shows it; a key without an entry shows VALUE.
struct ValueForm {
  std::string_view key;
  std::string_view form;
};
// For display only: changing a form here changes the help text, not which values
// SettingValueProblem accepts.
constexpr ValueForm kValueForms[] = {
    {"fullscreen", "yes|no"},
    {"scaling", "whole|fit"},
    {"aspect", "4:3|1:1"},
    {"sound", "on|off"},
    {"screenshots", "FOLDER"},
    {"printer", "FILE|'|COMMAND'"},
    {"printer-charset", "utf-8|cp437"},
    {"deal", "on|off"},
    {"show-answer", "on|off"},
    {"answer-time", "SECONDS"},
    {"winner", "on|off"},
};

std::string_view ValueFormOf(std::string_view key) {
  for (const auto& v : kValueForms) {
    if (v.key == key) return v.form;
  }
  return "VALUE";
}

// The flags of every setting, as many to a line as fit in 78 columns.
std::string SettingFlags() {
  constexpr std::size_t kWidth = 78;
  std::string text, line = " ";
  for (std::string_view key : kSettingKeys) {
    const std::string flag = " --" + std::string(key) + "=" + std::string(ValueFormOf(key));
    // The flag's leading space is counted too. With 70 characters on the line, an 8-character flag
    // still fits (78), while a 9-character one starts a new line.
    if (line.size() + flag.size() > kWidth) {
      text += line + "\n";
      line = " ";
    }
    line += flag;
  }
  // The last line is still pending when the loop ends, so it is added here.
  return text + line + "\n";
}

// Writes by length because a string_view need not end in a null character.
void Write(std::FILE* to, std::string_view text) { std::fwrite(text.data(), 1, text.size(), to); }

int Refuse(const ProgramHelp& help, const std::string& problem) {
  Write(stderr, std::string(help.name) + ": " + problem + "\n" + UsageText(help));
  return kExitUsage;
}

}  // namespace

std::string_view Version() { return TRIVIA_VERSION; }

std::string VersionLine(std::string_view program) {
  return std::string(program) + " (Quimbaly Trivia) " + std::string(Version());
}

std::string UsageText(const ProgramHelp& help) {
  return "Usage: " + std::string(help.name) + " [--KEY=VALUE]... [--help] [--version]\n" + "Try '" +
         std::string(help.name) + " --help' for the keys, files and settings.\n";
}

std::string HelpText(const ProgramHelp& help) {
  std::string text = "Usage: " + std::string(help.name) + " [OPTION]...\n";
  text += help.details;
  text +=
      "\nSettings: a flag overrides the line of ~/.config/quimbaly-trivia/settings.ini,\n"
      "the environment (TRIVIA_ASPECT, TRIVIA_PRINTER ...) both. --KEY means yes.\n";
  text += SettingFlags();
  text += "  --help      show this help          --version   show the version\n";
  return text;
}

std::optional<int> ReadCommandLine(const ProgramHelp& help, const std::vector<std::string>& args) {
  // This pass comes first so that --help or --version wins wherever it stands, even after an
  // unknown option, and no setting is stored.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      Write(stdout, HelpText(help));
      return 0;
    }
    if (arg == "--version") {
      Write(stdout, VersionLine(help.name) + "\n");
      return 0;
    }
  }
  for (const std::string& arg : args) {
    if (!arg.starts_with("--")) return Refuse(help, "unexpected argument '" + arg + "'");
    const std::string_view flag = std::string_view(arg).substr(2);
    // Splits at the first '=', so --printer=a=b gives key "printer" and value "a=b". Without one,
    // substr takes the whole flag as key.
    const std::size_t equals = flag.find('=');
    const std::string_view key = flag.substr(0, equals);
    if (!IsSettingKey(key)) return Refuse(help, "unknown option '" + arg + "'");
    const std::string_view value =
        equals == std::string_view::npos ? "yes" : flag.substr(equals + 1);
    if (value.empty()) return Refuse(help, "'" + arg + "' needs a value after the '='");
    // A value the settings file could not use either is refused here, before anything starts.
    if (const std::string problem = SettingValueProblem(key, value); !problem.empty()) {
      return Refuse(help, "'" + arg + "': " + problem);
    }
    // Flags before a refused one have already been stored by then.
    SetCommandLineSetting(key, std::string(value));
  }
  return std::nullopt;
}

std::string NoProgramDiskHint(const ProgramHelp& help) {
  fs::path marker;
  std::error_code ec;
  if (ResolveDosName(kProgramDiskMarker, marker) == dos::kOk && fs::is_regular_file(marker, ec)) {
    return {};
  }
  // On success this clears ec, so the test below concerns only this call.
  const fs::path here = fs::current_path(ec);
  return std::string(help.name) + ": no program disk in " + (ec ? "." : here.string()) + " (no " +
         std::string(kProgramDiskMarker) + " there): start it with `" +
         std::string(help.start_with) + "`.";
}

}  // namespace platform
