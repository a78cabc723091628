// The key scripts of scripted runs: a script is taken or refused with a short printable reason,
// every key taken is one code or an extended key's 0 and scan code with a wait within the limit,
// and reading the script from a stream, one key at a time, gives the same keys or the same
// refusal as reading it whole.
#include "platform/headless/key_script.h"

#include <cstdint>
#include <sstream>
#include <string>

#include "platform/keyboard.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::size_t kLongestMessage = 300;  // bad tokens are quoted and cut short

bool Printable(const std::string& text) {
  for (const char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzzing::Bytes(data, size));
  std::string error;
  const auto keys = platform::ParseKeyScript(text, error);

  // The stream gives the keys before a fault too; then it stops with the same reason.
  std::istringstream stream(text);
  platform::KeyScriptReader reader(stream);
  std::size_t read = 0;
  while (const auto key = reader.Next()) {
    if (!keys) continue;
    FUZZ_CHECK(read < keys->size());
    const platform::ScriptedKey& whole = (*keys)[read++];
    FUZZ_CHECK(key->key == whole.key && key->close == whole.close);
    FUZZ_CHECK(key->wait_ms == whole.wait_ms && key->ahead == whole.ahead);
  }
  FUZZ_CHECK(reader.error() == error);

  if (!keys) {
    FUZZ_CHECK(!error.empty() && error.size() <= kLongestMessage && Printable(error));
    return 0;
  }
  FUZZ_CHECK(read == keys->size());
  const platform::DosKey close_request{true, platform::scan::kCloseRequest};
  for (const platform::ScriptedKey& key : *keys) {
    FUZZ_CHECK(!key.close || key.key == close_request);
    FUZZ_CHECK(key.wait_ms >= 0 && key.wait_ms <= platform::kMaxScriptWaitMs);
  }
  return 0;
}
