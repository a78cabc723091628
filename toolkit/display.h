// Entering graphics: the 320x200 four-colour mode, its palette, and the game's speed value.
#pragma once

#include <cstdint>

namespace toolkit {

enum class DisplayUser { Game, Editor };

// Processor speed classes the game's timing is calibrated for.
inline constexpr std::uint16_t kSpeed8088 = 950;
inline constexpr std::uint16_t kSpeed8086 = 1850;
inline constexpr std::uint16_t kSpeed286 = 3300;
inline constexpr std::uint16_t kSpeedOther = 2000;

// The sum of the four 8086-family traits the speed class is read from.
int ProcessorClass();
std::uint16_t SpeedValueFor(int trait_pattern);

// Sets one VGA colour register (levels 0..63).
void SetDacColour(int reg, int red, int green, int blue);
// Gives the colour registers behind indices 1..3 of the 320x200 mode the levels of
// colour::kPalette; index 0 keeps the mode's black.
void SetPalette();

// Starts graphics with the palette; for the game also returns the speed value (0 for the editor).
// On failure prints the two-line report and ends the program with platform::kExitGraphicsFailed,
// the code that tells a launcher so.
std::uint16_t StartDisplay(DisplayUser user);

}  // namespace toolkit
