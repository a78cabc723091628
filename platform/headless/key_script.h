// Key scripts of scripted runs: what the user types, and when.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_key.h"

namespace platform {

struct ScriptedKey {
  DosKey key;
  int wait_ms = 0;     // typed only after the program waited this long for input
  bool ahead = false;  // typed at the next look at the keyboard of any kind
  bool close = false;  // <Close>: the window's close button, not a key; its key is what a
                       // program that guards against it reads
};

// The longest <wait N>, about 28 hours; waits in a row before one key add up to no more either.
inline constexpr int kMaxScriptWaitMs = 100'000'000;

// Reads a script one key at a time, so a script of any length costs the memory of one key.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(std::istream& in) : in_(in) {}

  // The next key; nothing at the end of the script, or on an error, which error() then names.
  std::optional<ScriptedKey> Next();
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  int Get();
  std::optional<ScriptedKey> Fail(std::string message);
  std::optional<ScriptedKey> Tag(std::uint64_t at);
  DosKey Character(int lead);
  ScriptedKey Typed(DosKey key);

  std::istream& in_;
  std::uint64_t offset_ = 0;  // of the next byte
  std::string error_;
  std::int64_t pending_wait_ = 0;
  bool pending_ahead_ = false;
  std::string stray_;  // bytes read after a lead byte that made no UTF-8 character with it
};

// Parses a whole script; on error returns nothing and says why.
std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view text, std::string& error);

// A text as a message shows it: in double quotes, bytes other than printable ASCII as \xNN, cut
// to its first `keep` bytes with "..." after them.
std::string QuotedForMessage(std::string_view text, std::size_t keep = 24);

}  // namespace platform
