// What the programs take from the environment, the settings file and the command line, read in
// one place, and the seed "from the clock" that every backend hands out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The keys of the settings file ($XDG_CONFIG_HOME/quimbaly-trivia/settings.ini) and of the
// command-line flags of the same names (--fullscreen, --answer-time=30, ...).
inline constexpr std::string_view kSettingKeys[] = {
    "fullscreen",      "scaling", "aspect",      "sound",       "screenshots", "printer",
    "printer-charset", "deal",    "show-answer", "answer-time", "winner",
};
bool IsSettingKey(std::string_view key);

// A setting by its key: the environment variable that stood for it before the file existed
// (TRIVIA_ASPECT for "aspect", TRIVIA_PRINTER for "printer", ...) when set and not empty, else
// the command line's flag, else the settings file; nullopt when none gives it.
std::optional<std::string> SettingValue(std::string_view key);

// A flag from the command line, which overrides the settings file ("--deal" gives "yes").
void SetCommandLineSetting(std::string_view key, std::string value);

// The settings file's path: $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is set.
std::string SettingsFilePath();

// Why a value cannot be used for a key ("fullscreen takes yes or no"), empty when it can. Yes/no
// keys take yes, no, on or off; words are matched in any case.
std::string SettingValueProblem(std::string_view key, std::string_view value);

// Whether a setting is the word given, in any case ("scaling" is "fit").
bool SettingIs(std::string_view key, std::string_view word);

// A yes/no setting (yes or on, no or off, any case); `otherwise` when unset or not one of those.
bool SettingOn(std::string_view key, bool otherwise);

// A number setting within its key's range (answer-time: 5 to 240); `otherwise` when unset or
// not a number in that range.
int SettingNumber(std::string_view key, int otherwise);

// Reads the settings file, once per run; every program does so as it starts, so the lines it
// cannot use are named on stderr before anything else happens.
void LoadSettings();

// Forgets the file's settings and the command line's, so that the next look reads the file
// again (for tests, which change XDG_CONFIG_HOME).
void ForgetSettings();

// One settings file: the values of its usable lines (later lines win; "~/" in a path is the home
// folder), and one message for each line it could not use, or for a file it could not read. A
// missing file is no fault: it has no values and no messages.
struct SettingsFile {
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> problems;
};
SettingsFile ReadSettingsFile(const std::string& path);

// The value of an environment variable, empty when it is not set.
std::string Setting(const char* name);

// TRIVIA_SEED=n: a fixed seed, so that a run's random choices are repeatable. Read as a decimal
// number (digits after the first non-digit are ignored, as strtoul does); unset or empty: none.
std::optional<std::uint32_t> SeedSetting();

// The "aspect" setting (TRIVIA_ASPECT, else the flag, else the file): whether the graphics screen
// is shown 4:3, as on the monitors the programs were drawn for (each pixel 1.2 times as high as
// wide); "1:1", "square", "off" or "0" ask for square pixels.
bool AspectSetting();

// The seed for one seeding of the random generator. With a fixed seed it is that seed combined
// with the program's own clock (ms since it started, virtual in scripted runs), so a run is
// repeatable yet each reseeding differs; without, the time of day in milliseconds.
std::uint32_t SeedFromClock(std::optional<std::uint32_t> fixed, std::uint64_t program_ms);

}  // namespace platform
