#include "platform/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>

namespace platform {
namespace {

struct EnvironmentName {
  std::string_view key;
  const char* variable;
};
constexpr EnvironmentName kEnvironmentNames[] = {
    {"aspect", "TRIVIA_ASPECT"},
    {"printer", "TRIVIA_PRINTER"},
    {"printer-charset", "TRIVIA_PRINTER_CHARSET"},
    {"screenshots", "TRIVIA_SCREENSHOT_DIR"},
};

std::map<std::string, std::string, std::less<>>& CommandLineSettings() {
  static std::map<std::string, std::string, std::less<>> settings;
  return settings;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// Read once per run: `key = value` lines, `#` comments; unknown keys and lines without `=` are
// skipped.
const std::map<std::string, std::string, std::less<>>& FileSettings() {
  static const auto settings = [] {
    std::map<std::string, std::string, std::less<>> read;
    const std::string path = SettingsFilePath();
    if (path.empty()) return read;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      const std::string text = Trimmed(line);
      if (text.empty() || text[0] == '#') continue;
      const auto equals = text.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = Trimmed(std::string_view(text).substr(0, equals));
      if (!IsSettingKey(key)) continue;
      read[key] = Trimmed(std::string_view(text).substr(equals + 1));
    }
    return read;
  }();
  return settings;
}

}  // namespace

bool IsSettingKey(std::string_view key) {
  return std::find(std::begin(kSettingKeys), std::end(kSettingKeys), key) != std::end(kSettingKeys);
}

std::string SettingsFilePath() {
  const std::string config = Setting("XDG_CONFIG_HOME");
  if (!config.empty() && config[0] == '/') return config + "/quimbaly-trivia/settings.ini";
  const std::string home = Setting("HOME");
  if (!home.empty() && home[0] == '/') return home + "/.config/quimbaly-trivia/settings.ini";
  return {};
}

std::optional<std::string> SettingValue(std::string_view key) {
  for (const auto& name : kEnvironmentNames) {
    if (name.key != key) continue;
    if (std::string value = Setting(name.variable); !value.empty()) return value;
  }
  const auto& flags = CommandLineSettings();
  if (const auto it = flags.find(key); it != flags.end()) return it->second;
  const auto& file = FileSettings();
  if (const auto it = file.find(key); it != file.end()) return it->second;
  return std::nullopt;
}

void SetCommandLineSetting(std::string_view key, std::string value) {
  CommandLineSettings()[std::string(key)] = std::move(value);
}

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::optional<std::uint32_t> SeedSetting() {
  const std::string seed = Setting("TRIVIA_SEED");
  if (seed.empty()) return std::nullopt;
  return static_cast<std::uint32_t>(std::strtoul(seed.c_str(), nullptr, 10));
}

bool AspectSetting() {
  const std::string aspect = Setting("TRIVIA_ASPECT");
  return !(aspect == "1:1" || aspect == "square" || aspect == "off" || aspect == "0");
}

std::uint32_t SeedFromClock(std::optional<std::uint32_t> fixed, std::uint64_t program_ms) {
  // Knuth's multiplicative hash spreads neighbouring seeds apart.
  constexpr std::uint32_t kSpread = 2654435761u;
  if (fixed) return *fixed * kSpread + static_cast<std::uint32_t>(program_ms);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

}  // namespace platform
