/*
 * Answers lookups of named settings by asking the environment first, then the command-line flags,
 * then the settings file. The file is parsed at the first lookup that gets as far as the file, or
 * earlier through LoadSettings, and the result is kept with the flags in one process-wide State
 * until ForgetSettings clears both. One rule table decides what a file line may hold:
 * ReadSettingsFile checks each value against it and stores only what passes. Environment and flag
 * values are stored or returned as given, so the typed readers (SettingIs, SettingOn,
 * SettingNumber) interpret the text again and fall back to the caller's default.
 */
#include "platform/settings.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

struct EnvironmentName {
  std::string_view key;
  const char* variable;
};
// A key without a row here has no environment variable, so SettingValue goes straight to its flag.
constexpr EnvironmentName kEnvironmentNames[] = {
    {"aspect", "TRIVIA_ASPECT"},
    {"printer", "TRIVIA_PRINTER"},
    {"printer-charset", "TRIVIA_PRINTER_CHARSET"},
    {"screenshots", "TRIVIA_SCREENSHOT_DIR"},
};

// What each key takes.
enum class Kind {
  kSwitch,   // yes/on or no/off
  kChoice,   // one of two words
  kNumber,   // whole number in a range
  kFolder,   // an absolute path or one in the home folder ("~/...")
  kPrinter,  // a file, or "|command"
};
struct KeyRule {
  std::string_view key;
  Kind kind;
  std::string_view first = {}, second = {};  // kChoice: the two words
  int low = 0, high = 0;                     // kNumber: the range
};
// Choice words must be in lower case here: SettingValueProblem lowers only the user's value before
// comparing.
constexpr KeyRule kKeyRules[] = {
    {"fullscreen", Kind::kSwitch},
    {"scaling", Kind::kChoice, "whole", "fit"},
    {"aspect", Kind::kChoice, "4:3", "1:1"},
    {"sound", Kind::kSwitch},
    {"screenshots", Kind::kFolder},
    {"printer", Kind::kPrinter},
    {"printer-charset", Kind::kChoice, "utf-8", "cp437"},
    {"deal", Kind::kSwitch},
    {"show-answer", Kind::kSwitch},
    {"answer-time", Kind::kNumber, {}, {}, 5, 240},
    {"winner", Kind::kSwitch},
};

constexpr bool RulesMatchKeys() {
  // Checked first, so that the loop below cannot index past the shorter array.
  if (std::size(kKeyRules) != std::size(kSettingKeys)) return false;
  for (std::size_t i = 0; i < std::size(kKeyRules); ++i) {
    if (kKeyRules[i].key != kSettingKeys[i]) return false;
  }
  return true;
}
static_assert(RulesMatchKeys(), "every setting key has its rule, in the same order");

// Nobody writes a settings file this long; a bigger one is not read past this.
constexpr std::size_t kLargestFile = 64 * 1024;
// A line is quoted on stderr up to this many characters.
constexpr std::size_t kLongestQuote = 80;

const KeyRule* RuleOf(std::string_view key) {
  for (const KeyRule& rule : kKeyRules) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Only ASCII letters change, whatever the locale; the bytes of UTF-8 characters pass through
  // untouched.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string Trimmed(std::string_view text) {
  // The '\r' matters for files with CRLF line ends: they are read in binary and split at '\n'
  // only.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::optional<bool> SwitchValue(std::string_view value) {
  const std::string word = Lower(value);
  if (word == "yes" || word == "on") return true;
  if (word == "no" || word == "off") return false;
  return std::nullopt;
}

std::optional<int> NumberValue(std::string_view value, int low, int high) {
  // Six digits give at most 999999, so the sum below cannot overflow an int. Signs and spaces are
  // refused, while leading zeros pass: "030" is 30.
  if (value.empty() || value.size() > 6) return std::nullopt;
  int number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < low || number > high) return std::nullopt;
  return number;
}

// "~/x" is x in the home folder; anything else is left as written.
std::string HomeExpanded(std::string_view path) {
  if (path.substr(0, 2) != "~/") return std::string(path);
  const std::string home = Setting("HOME");
  if (home.empty()) return std::string(path);
  // Dropping only the '~' keeps the slash: with HOME=/home/me, "~/shots" becomes "/home/me/shots".
  return home + std::string(path.substr(1));
}

// A line as it may be shown on a terminal: control characters as '?', long lines cut short.
std::string Quoted(std::string_view line) {
  std::string shown;
  for (const char c : line.substr(0, kLongestQuote)) {
    // Where char is signed, bytes of UTF-8 text are negative and would count as below 32 without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    shown.push_back(byte < 32 || byte == 127 ? '?' : c);
  }
  if (line.size() > kLongestQuote) shown += "...";
  return shown;
}

// file_read is separate from the map because a missing or empty file is also a finished read.
// std::less<> lets find take a string_view without building a string.
struct State {
  bool file_read = false;
  std::map<std::string, std::string, std::less<>> file;
  std::map<std::string, std::string, std::less<>> flags;
};
State& TheSettings() {
  static State state;
  return state;
}

const std::map<std::string, std::string, std::less<>>& FileSettings() {
  LoadSettings();
  return TheSettings().file;
}

}  // namespace

bool IsSettingKey(std::string_view key) {
  return std::find(std::begin(kSettingKeys), std::end(kSettingKeys), key) != std::end(kSettingKeys);
}

std::string SettingsFilePath() {
  const std::string config = Setting("XDG_CONFIG_HOME");
  // A relative path is passed over as if the variable were unset, and HOME is held to the same
  // rule, so the result is either absolute or empty.
  if (!config.empty() && config[0] == '/') return config + "/quimbaly-trivia/settings.ini";
  const std::string home = Setting("HOME");
  if (!home.empty() && home[0] == '/') return home + "/.config/quimbaly-trivia/settings.ini";
  return {};
}

std::string SettingValueProblem(std::string_view key, std::string_view value) {
  const KeyRule* rule = RuleOf(key);
  if (!rule) return "there is no setting \"" + std::string(key) + "\"";
  const std::string name(key);
  switch (rule->kind) {
    case Kind::kSwitch:
      if (SwitchValue(value)) return {};
      return name + " takes yes or no";
    case Kind::kChoice: {
      const std::string word = Lower(value);
      if (word == rule->first || word == rule->second) return {};
      return name + " takes " + std::string(rule->first) + " or " + std::string(rule->second);
    }
    case Kind::kNumber:
      if (NumberValue(value, rule->low, rule->high)) return {};
      return name + " takes a number from " + std::to_string(rule->low) + " to " +
             std::to_string(rule->high);
    case Kind::kFolder:
      if (!value.empty() && (value[0] == '/' || value.substr(0, 2) == "~/")) return {};
      return name + " takes a folder: a path from / or ~/";
    case Kind::kPrinter:
      // A bare "|" names no command. Values from the file arrive trimmed, so "|" followed by
      // blanks is refused here too.
      if (!value.empty() && value != "|") return {};
      return name + " takes a file, or | and a command";
  }
  return {};
}

SettingsFile ReadSettingsFile(const std::string& path) {
  SettingsFile read;
  if (path.empty()) return read;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    if (errno != ENOENT) read.problems.push_back(path + ": not read: " + std::strerror(errno));
    return read;
  }
  // One byte more than the limit, so that a file of exactly 65536 bytes can be told from a longer
  // one.
  std::string text(kLargestFile + 1, '\0');
  const std::size_t got = std::fread(text.data(), 1, text.size(), in);
  const bool failed = std::ferror(in) != 0;
  // Saved before fclose, which may change errno.
  const int error = errno;
  std::fclose(in);
  if (failed) {
    read.problems.push_back(path + ": not read: " + std::strerror(error));
    return read;
  }
  text.resize(got);
  if (text.size() > kLargestFile) {
    text.resize(kLargestFile);
    read.problems.push_back(path + ": longer than " + std::to_string(kLargestFile) +
                            " bytes; the rest is not read");
  }
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // a UTF-8 byte-order mark

  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    // A last line without '\n' makes find return npos, which min turns into the text's end; start
    // then passes the size and the loop stops.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view raw = std::string_view(text).substr(start, end - start);
    start = end + 1;
    const std::string line = Trimmed(raw);
    // Blank and comment lines still advance the line number, so messages match what an editor
    // shows.
    if (line.empty() || line[0] == '#') continue;
    std::string problem;
    // The first '=' splits the line, so a value may hold more of them: "printer = |lp -o a=b"
    // gives "|lp -o a=b".
    const auto equals = line.find('=');
    if (equals == std::string::npos || equals == 0) {
      problem = "not key = value";
    } else {
      const std::string key = Trimmed(std::string_view(line).substr(0, equals));
      const std::string value = Trimmed(std::string_view(line).substr(equals + 1));
      problem = SettingValueProblem(key, value);
      if (problem.empty()) {
        // RuleOf cannot return null here: an unknown key would have produced a problem above.
        const KeyRule& rule = *RuleOf(key);
        const bool names_a_path = rule.kind == Kind::kFolder || rule.kind == Kind::kPrinter;
        // Paths and commands keep their case; other values are stored in lower case. Assigning
        // through [] lets a later line replace an earlier one.
        read.values[key] = names_a_path ? HomeExpanded(value) : Lower(value);
        continue;
      }
    }
    read.problems.push_back(path + ": line " + std::to_string(number) +
                            " skipped: " + Quoted(line) + " (" + problem + ")");
  }
  return read;
}

void LoadSettings() {
  State& state = TheSettings();
  if (state.file_read) return;
  // Set before reading, so a missing or unreadable file is not tried again, nor its message
  // repeated, until ForgetSettings.
  state.file_read = true;
  SettingsFile read = ReadSettingsFile(SettingsFilePath());
  for (const std::string& problem : read.problems) std::fprintf(stderr, "%s\n", problem.c_str());
  state.file = std::move(read.values);
}

void ForgetSettings() {
  State& state = TheSettings();
  state.file_read = false;
  state.file.clear();
  state.flags.clear();
}

std::optional<std::string> SettingValue(std::string_view key) {
  for (const auto& name : kEnvironmentNames) {
    if (name.key != key) continue;
    // A variable set to nothing counts as unset, and the search goes on to the flags.
    if (std::string value = Setting(name.variable); !value.empty()) return value;
  }
  const auto& flags = TheSettings().flags;
  if (const auto it = flags.find(key); it != flags.end()) return it->second;
  // Reached only when neither the environment nor a flag answered; this may be what triggers the
  // file's first read.
  const auto& file = FileSettings();
  if (const auto it = file.find(key); it != file.end()) return it->second;
  return std::nullopt;
}

void SetCommandLineSetting(std::string_view key, std::string value) {
  TheSettings().flags[std::string(key)] = std::move(value);
}

bool SettingIs(std::string_view key, std::string_view word) {
  const auto value = SettingValue(key);
  return value && Lower(*value) == Lower(word);
}

bool SettingOn(std::string_view key, bool otherwise) {
  const auto value = SettingValue(key);
  if (!value) return otherwise;
  // A value that is neither yes nor no yields the default; the lookup does not go back to a lower
  // source.
  return SwitchValue(*value).value_or(otherwise);
}

int SettingNumber(std::string_view key, int otherwise) {
  const KeyRule* rule = RuleOf(key);
  const auto value = SettingValue(key);
  if (!rule || rule->kind != Kind::kNumber || !value) return otherwise;
  // The range is checked again because a flag is stored unchecked: with answer-time 300 as the
  // flag and 30 in the file, the result is `otherwise`, not 30.
  return NumberValue(*value, rule->low, rule->high).value_or(otherwise);
}

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::optional<std::uint32_t> SeedSetting() {
  const std::string seed = Setting("TRIVIA_SEED");
  if (seed.empty()) return std::nullopt;
  // Text without leading digits reads as 0, which is still a fixed seed, unlike an unset variable.
  return static_cast<std::uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
}

bool AspectSetting() {
  // Unset becomes "", which matches none of the words below and so means 4:3. The file can supply
  // only "4:3" or "1:1"; the other words can come from the environment or a flag.
  const std::string aspect = Lower(SettingValue("aspect").value_or(""));
  return !(aspect == "1:1" || aspect == "square" || aspect == "off" || aspect == "0");
}

std::uint32_t SeedFromClock(std::optional<std::uint32_t> fixed, std::uint64_t program_ms) {
  // Knuth's multiplicative hash spreads neighbouring seeds apart.
  constexpr std::uint32_t kSpread = 2654435761u;
  // Unsigned arithmetic wraps at 2^32 by design: seed 2 at 100 ms gives 1013904226 + 100 =
  // 1013904326. Seed 0 leaves just the program's clock.
  if (fixed) return *fixed * kSpread + static_cast<std::uint32_t>(program_ms);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Keeps the low 32 bits of the time, which repeat after about 49.7 days.
  return static_cast<std::uint32_t>(ms.count());
}

}  // namespace platform
