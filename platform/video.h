// The 320x200 four-colour graphics screen: a buffer of palette indices and the colour registers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr int kScreenWidth = 320;  // CGA mode 4 resolution
inline constexpr int kScreenHeight = 200;
inline constexpr int kScreenColours = 4;  // 2 bits per pixel

// One palette index 0..3 per pixel, row by row.
using ScreenPixels = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;

ScreenPixels& Screen();
// Drawing code calls this after changing pixels; the frame is presented at the next wait.
void MarkScreenChanged();
bool ScreenChanged();
void ClearScreenChanged();
// Whether any pixel shows other than colour 0: the first such frame is the program's first.
bool AnythingDrawn();

// Colour registers as a VGA has them: 256 DAC registers of 6-bit levels, and the attribute map
// that CGA mode 4 palette 1 (high intensity) sets up: index 0..3 show DAC 0, 13h, 15h, 17h.
struct Rgb6 {
  std::uint8_t r, g, b;  // 0..63
};
inline constexpr std::array<int, kScreenColours> kCgaPalette1Registers = {0x00, 0x13, 0x15, 0x17};
void SetDacRegister(int reg, Rgb6 level);
Rgb6 DacRegister(int reg);
// The colour an index shows, as 8-bit RGB for the host.
struct Rgb8 {
  std::uint8_t r, g, b;
};
Rgb8 IndexColour(int index);

// Enters / leaves graphics mode: opens the window (sdl) or the virtual screen (headless).
// On failure returns false with a one-line description.
bool OpenGraphics(std::string& error);
void CloseGraphics();

// Writes the screen as a 320x200 indexed PNG whose palette entries 0..3 are the four colours.
bool WriteScreenPng(const std::string& path);

}  // namespace platform
