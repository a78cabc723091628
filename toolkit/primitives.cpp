/*
 * Draws boxes over the screen and restores what they covered, waits for keys, and asks for the
 * program disk when its marker file is missing. Opening a box fills a single shared pixel store
 * and closing it draws that store back, so each open needs a close with the same top left corner
 * before the next open. The disk check joins these parts: it opens a prompt box, waits for a key,
 * probes for the file again and closes the box once the file opens.
 */
#include "toolkit/primitives.h"

#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "toolkit/colours.h"
#include "toolkit/graphics.h"

namespace toolkit {
namespace {

constexpr int kBeepHz = 200;
constexpr int kBeepMs = 40;
constexpr std::uint8_t kNoKey = 255;  // the key wait's "nothing yet" value, never returned
constexpr int kBoxOutlineColour = 1;
constexpr int kTitleBandHeight = 10;  // the title sits in the 10 pixels below the top edge
constexpr int kTitleTop = 2;

std::vector<std::uint8_t> g_box_store;  // pixels under the one open box
bool g_box_open = false;

}  // namespace

void SetRect(ScreenRect& rect, int x1, int y1, int x2, int y2) {
  rect.x1 = static_cast<std::int16_t>(x1);
  rect.y1 = static_cast<std::int16_t>(y1);
  rect.x2 = static_cast<std::int16_t>(x2);
  rect.y2 = static_cast<std::int16_t>(y2);
}

std::string RepeatChar(char ch, std::uint8_t count) { return std::string(count, ch); }

void Beep() {
  platform::Sound(kBeepHz);
  platform::Delay(kBeepMs);
  platform::NoSound();
}

platform::DosKey WaitKey() {
  platform::FlushKeys();
  for (;;) {
    const platform::DosKey key = platform::ReadKey();
    if (key.code != kNoKey) return key;
  }
}

std::uint8_t WaitKeyCode() { return WaitKey().code; }

void OpenBox(int colour, const ScreenRect& rect, std::string_view title) {
  // One box at a time: a second open replaces the store, as callers never nest boxes.
  g_box_store.assign(gfx::ImageBytes(rect.x1, rect.y1, rect.x2, rect.y2), 0);
  // The pixels must be saved before the bar is drawn, or closing would put the box itself back.
  gfx::SaveImage(rect.x1, rect.y1, rect.x2, rect.y2, g_box_store);
  g_box_open = true;
  gfx::SetFillColour(colour);
  gfx::SetDrawColour(kBoxOutlineColour);
  gfx::FramedBar(rect.x1, rect.y1, rect.x2, rect.y2);
  if (title.empty()) return;
  // The line under the title band still uses the outline colour, so it has to come before the
  // colour change for the text.
  gfx::DrawLine(rect.x1, rect.y1 + kTitleBandHeight, rect.x2, rect.y1 + kTitleBandHeight);
  gfx::SetDrawColour(colour == 0 ? 3 : 0);
  // Signed division towards zero: a title wider than the box starts left of it.
  const int offset = (rect.x2 - rect.x1 - gfx::TextPixelWidth(title)) / 2;
  // In a box from x 59 to 260, a title 80 pixels wide gets the offset (201 - 80) / 2 = 60 and
  // starts at x 119.
  gfx::DrawText(rect.x1 + offset, rect.y1 + kTitleTop, title);
}

void CloseBox(const ScreenRect& rect) {
  if (!g_box_open) return;
  gfx::DrawImage(rect.x1, rect.y1, g_box_store, gfx::PutMode::Copy);
  g_box_store.clear();
  g_box_store.shrink_to_fit();
  g_box_open = false;
}

bool BoxOpen() { return g_box_open; }

// The file must open for writing too, so one that can only be read counts as missing.
bool FileExists(std::string_view dos_name) {
  if (dos_name.empty()) return false;
  platform::DosFile file;
  if (file.OpenReadWrite(dos_name) != platform::dos::kOk) return false;
  file.Close();
  return true;
}

void OpenDiskPrompt(const ScreenRect& rect, std::string_view request, std::string_view drive,
                    bool press_any_key) {
  constexpr int kTextX = 91;
  OpenBox(colour::kBlack, rect, "");
  gfx::SetDrawColour(colour::kWhite);
  gfx::DrawText(kTextX, 78, request);
  gfx::DrawText(kTextX, 88, "drive " + std::string(drive) + ".");
  if (press_any_key) gfx::DrawText(kTextX, 108, "  Press any key.");
}

void ProgramDiskCheck(std::string_view program_drive, std::string_view data_drive) {
  // With different drives the data disk never takes the program disk's place, so there is nothing
  // to ask for. The names are compared exactly, so a difference in case counts as different
  // drives.
  if (program_drive != data_drive) return;
  const std::string marker =
      std::string(program_drive) + ':' + std::string(platform::kProgramDiskMarker);
  if (FileExists(marker)) return;
  OpenDiskPrompt(kDiskPromptRect, "Put program disk in", program_drive, true);
  // Each key press allows one more try, and the prompt stays up until the marker opens; there is
  // no way to cancel.
  do {
    WaitKey();
  } while (!FileExists(marker));
  CloseBox(kDiskPromptRect);
}

}  // namespace toolkit
