// The four colours of the 320x200 mode, by the palette both programs set at start-up.
#pragma once

#include <array>
#include <cstdint>

namespace colour {

inline constexpr int kBlack = 0;
inline constexpr int kSkyBlue = 1;
inline constexpr int kOrange = 2;
inline constexpr int kWhite = 3;

// The levels (0..63 each, as the VGA's colour registers take them) that StartDisplay gives the
// four colours; every picture writer and the window take them from here.
struct VgaLevels {
  std::uint8_t red, green, blue;
};
inline constexpr std::array<VgaLevels, 4> kPalette{{
    {0, 0, 0},     // black
    {0, 44, 63},   // sky blue
    {63, 33, 0},   // orange
    {63, 63, 63},  // white
}};

}  // namespace colour
