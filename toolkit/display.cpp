#include "toolkit/display.h"

#include <cstdio>

#include "platform/program.h"
#include "platform/video.h"
#include "toolkit/colours.h"
#include "toolkit/graphics.h"

namespace toolkit {
namespace {

// The traits as the 8086 family shows them.
constexpr int kTraitStringResumeLost = 8;  // 8086/8088: rep + segment prefix not resumed
constexpr int kTraitPushOldSp = 4;         // 80286 and later
constexpr int kTraitShiftModulo32 = 2;     // 80186 and later
constexpr int kTraitLongPrefetch = 1;      // 8086, 80186, 80286, 80386: stale prefetch queue

}  // namespace

int ProcessorClass() {
  // Every processor we run on is a modern one: it resumes interrupted string instructions,
  // pushes the old stack pointer, masks shift counts to 5 bits, and notices code it has just
  // modified (so the prefetch trick sees the store). That is pattern 6, "any other" class.
  (void)kTraitStringResumeLost;
  (void)kTraitLongPrefetch;
  return kTraitPushOldSp + kTraitShiftModulo32;
}

std::uint16_t SpeedValueFor(int trait_pattern) {
  switch (trait_pattern) {
    case 0:
    case 8: return kSpeed8088;
    case 9: return kSpeed8086;
    case 1:
    case 7:
    case 10:
    case 11:
    case 15: return kSpeed286;
    default: return kSpeedOther;
  }
}

void SetDacColour(int reg, int red, int green, int blue) {
  platform::SetDacRegister(reg, {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                 static_cast<std::uint8_t>(blue)});
}

void SetPalette() {
  for (int index = colour::kSkyBlue; index <= colour::kWhite; ++index) {
    const colour::VgaLevels& level = colour::kPalette[static_cast<std::size_t>(index)];
    SetDacColour(platform::kCgaPalette1Registers[static_cast<std::size_t>(index)], level.red,
                 level.green, level.blue);
  }
}

std::uint16_t StartDisplay(DisplayUser user) {
  std::uint16_t speed = 0;
  if (user == DisplayUser::Game) speed = SpeedValueFor(ProcessorClass());
  gfx::StartGraphics();
  const int status = gfx::GraphicsStatus();
  if (status != gfx::kGraphicsOk) {
    std::fprintf(stderr, "Graphics error: %s\nProgram Aborted...\n",
                 gfx::GraphicsErrorText(status).c_str());
    platform::Exit(platform::kExitGraphicsFailed);
  }
  // The screen is always an emulated VGA, whose colour registers take the palette.
  SetPalette();
  return speed;
}

}  // namespace toolkit
