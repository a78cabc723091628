/*
 * Holds the graphics screen as palette indices plus a table of colour registers, and turns an
 * index into a host colour only when asked. Pixels are written straight into the buffer through
 * Screen, so the drawing code must mark the change itself; register changes and OpenGraphics set
 * the same flag. It stays set until ClearScreenChanged.
 */
#include "platform/video.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/png_io.h"

namespace platform {
namespace {

ScreenPixels g_screen{};
bool g_changed = false;

// The VGA's power-on DAC contents for the 16 EGA-compatible colours, repeated in registers
// 10h..1Fh as the BIOS loads them for the CGA modes. Only 0, 13h, 15h and 17h are ever shown.
std::array<Rgb6, 256> DefaultDac() {
  std::array<Rgb6, 256> dac{};
  constexpr Rgb6 kEga[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                             {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                             {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                             {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) {
    dac[i] = kEga[i];
    dac[0x10 + i] = kEga[i];
  }
  return dac;
}

std::array<Rgb6, 256> g_dac = DefaultDac();

}  // namespace

ScreenPixels& Screen() { return g_screen; }
void MarkScreenChanged() { g_changed = true; }
bool ScreenChanged() { return g_changed; }
void ClearScreenChanged() { g_changed = false; }

// Tests indices, not colours: a pixel of index 1 counts even if its register is set to black.
bool AnythingDrawn() {
  return std::any_of(g_screen.begin(), g_screen.end(), [](std::uint8_t p) { return p != 0; });
}

void SetDacRegister(int reg, Rgb6 level) {
  if (reg < 0 || reg > 255) return;
  // Levels above 63 are cut to 63, which keeps the 8-bit result of IndexColour within 255.
  auto clamp = [](std::uint8_t v) { return static_cast<std::uint8_t>(v > 63 ? 63 : v); };
  g_dac[static_cast<std::size_t>(reg)] = {clamp(level.r), clamp(level.g), clamp(level.b)};
  // Pixels hold only indices, so a new register level can alter the picture with no pixel touched.
  g_changed = true;
}

Rgb6 DacRegister(int reg) {
  if (reg < 0 || reg > 255) return {0, 0, 0};
  return g_dac[static_cast<std::size_t>(reg)];
}

// Only the low two bits of the index count, so 5 shows the colour of 1. Adding 31 before dividing
// by 63 rounds to the nearest level: 42 gives 10741 / 63 = 170.
Rgb8 IndexColour(int index) {
  const Rgb6 c = DacRegister(kCgaPalette1Registers[static_cast<std::size_t>(index & 3)]);
  // 6-bit DAC level to 8 bits, rounded: 63 gives 255.
  auto up = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); };
  return {up(c.r), up(c.g), up(c.b)};
}

bool OpenGraphics(std::string& error) {
  // Only the pixels are reset; register levels set earlier stay in force.
  g_screen.fill(0);
  g_changed = true;
  return ActiveBackend().OpenGraphics(error);
}

void CloseGraphics() { ActiveBackend().CloseGraphics(); }

bool WriteScreenPng(const std::string& path) {
  std::array<Rgb8, kScreenColours> palette{};
  for (int i = 0; i < kScreenColours; ++i) palette[static_cast<std::size_t>(i)] = IndexColour(i);
  return WriteIndexedPng(path, kScreenWidth, kScreenHeight, g_screen.data(), palette);
}

}  // namespace platform
