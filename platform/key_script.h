// Key scripts of scripted runs: what the user types, and when.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptedKey {
  std::vector<std::uint8_t> codes;  // 1 code, or 0 and a scan code for an extended key
  int wait_ms = 0;                  // typed only after the program waited this long for input
  bool ahead = false;               // typed at the next look at the keyboard of any kind
};

// Parses a script; on error returns nothing and says why.
std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view text, std::string& error);

}  // namespace platform
