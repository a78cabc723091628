#include "platform/settings.h"

#include <chrono>
#include <cstdlib>

namespace platform {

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
