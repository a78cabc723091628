#include "toolkit/display.h"

#include <cstdio>

#include "platform/program.h"
#include "platform/video.h"
#include "toolkit/graphics.h"

namespace toolkit {
namespace {

// The traits as the 8086 family shows them.
constexpr int kTraitStringResumeLost = 8;  // 8086/8088: rep + segment prefix not resumed
constexpr int kTraitPushOldSp = 4;         // 80286 and later
constexpr int kTraitShiftModulo32 = 2;     // 80186 and later
constexpr int kTraitLongPrefetch = 1;      // 8086, 80186, 80286, 80386: stale prefetch queue

constexpr int kGraphicsFailedExit = 1;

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
    case 8:
      return kSpeed8088;
    case 9:
      return kSpeed8086;
    case 1:
    case 7:
    case 10:
    case 11:
    case 15:
      return kSpeed286;
    default:
      return kSpeedOther;
  }
}

void SetDacColour(int reg, int red, int green, int blue) {
  platform::SetDacRegister(reg, {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                 static_cast<std::uint8_t>(blue)});
}

std::uint16_t StartDisplay(DisplayUser user) {
  std::uint16_t speed = 0;
  if (user == DisplayUser::Game) speed = SpeedValueFor(ProcessorClass());
  const gfx::Adapter adapter = gfx::DetectAdapter();
  gfx::StartGraphics();
  const int status = gfx::GraphicsStatus();
  if (status != 0) {
    std::fprintf(stderr, "Graphics error: %s\nProgram Aborted...\n", gfx::GraphicsErrorText(status).c_str());
    platform::Exit(kGraphicsFailedExit);
  }
  // VGA and MCGA: reprogram the colour registers behind palette 1 to sky blue, orange, white.
  // Other adapters keep the CGA's own colours (the mode control write of the original has no
  // counterpart here: we always emulate a VGA).
  if (adapter == gfx::Adapter::Vga) {
    SetDacColour(0x13, 0, 44, 63);
    SetDacColour(0x15, 63, 33, 0);
    SetDacColour(0x17, 63, 63, 63);
  } else if (adapter == gfx::Adapter::Mcga) {
    SetDacColour(2, 0, 44, 63);
    SetDacColour(4, 63, 33, 0);
    SetDacColour(6, 63, 63, 63);
  }
  return speed;
}

}  // namespace toolkit
