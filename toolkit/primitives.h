// The shared building blocks of every dialogue: boxes over the screen, key waits, the error beep,
// and the check that the program disk is back in its drive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_key.h"

namespace toolkit {

struct ScreenRect {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // both corners included
};

void SetRect(ScreenRect& rect, int x1, int y1, int x2, int y2);
std::string RepeatChar(char ch, std::uint8_t count);

// The error beep: 200 Hz for 40 ms.
void Beep();

// Throws away keys typed before the call, then waits for a key. A key with code 255, extended
// or not, is never returned: the wait goes on.
platform::DosKey WaitKey();
// The same wait, giving the code alone whether or not it came as an extended key: an extended
// key counts as the character of its scan code (F1 as ";", Left as "K").
std::uint8_t WaitKeyCode();

// Saves the pixels under the rectangle in the one box store and draws the box: filled with colour,
// outlined in colour 1, and with a title band when the title is not empty.
void OpenBox(int colour, const ScreenRect& rect, std::string_view title);
// Puts the saved pixels back at (x1, y1) and empties the store.
void CloseBox(const ScreenRect& rect);
bool BoxOpen();

// Whether a file of that DOS name can be opened for reading and writing.
bool FileExists(std::string_view dos_name);

// The box that asks for a disk: `request` ("Put program disk in") and "drive <drive>." on black,
// and "  Press any key." below them when asked. kDiskPromptRect holds all three lines; a prompt
// without the last line may open a shorter box.
inline constexpr ScreenRect kDiskPromptRect{59, 70, 260, 125};
void OpenDiskPrompt(const ScreenRect& rect, std::string_view request, std::string_view drive,
                    bool press_any_key);

// When the data disk has been using the program drive, asks for the program disk until its marker
// file can be opened there.
void ProgramDiskCheck(std::string_view program_drive, std::string_view data_drive);

}  // namespace toolkit
