// One BIOS keystroke, as the backends hand keys to the programs' keyboard buffer.
#pragma once

#include <cstdint>

namespace platform {

// An ordinary key is its character code; an extended key is 0 followed by its scan code.
struct DosKey {
  bool extended = false;
  std::uint8_t code = 0;
  friend bool operator==(const DosKey&, const DosKey&) = default;
};

}  // namespace platform
