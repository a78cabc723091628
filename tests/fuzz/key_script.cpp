// The key scripts of scripted runs: a script is taken or refused with a reason, and every key
// taken is one code or an extended key's 0 and scan code, with a wait that is not negative.
#include <cstdint>
#include <string>

#include "platform/key_script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto keys = platform::ParseKeyScript(fuzzing::Bytes(data, size), error);
  if (!keys) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const platform::ScriptedKey& key : *keys) {
    FUZZ_CHECK(key.codes.size() == 1 || (key.codes.size() == 2 && key.codes[0] == 0));
    FUZZ_CHECK(key.wait_ms >= 0);
  }
  return 0;
}
