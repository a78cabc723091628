// One BIOS keystroke: what the keyboard buffer holds and what ReadKey hands to the programs.
#pragma once

#include <cstdint>

namespace platform {

// An ordinary key is its character code; an extended key is its scan code with the flag set (DOS
// hands it out as 0 followed by the scan code).
struct DosKey {
  bool extended = false;
  std::uint8_t code = 0;
  friend bool operator==(const DosKey&, const DosKey&) = default;
};

}  // namespace platform
