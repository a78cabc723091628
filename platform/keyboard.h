// The PC keyboard as the programs see it: a buffer of keys, each one value (dos_key.h).
#pragma once

#include <cstdint>

#include "platform/dos_key.h"

namespace platform {

// DOS key codes (BIOS keyboard services).
namespace key {
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kExtended = 0;  // DOS's first code of an extended key
}  // namespace key

// Scan codes that follow the 0 of an extended key.
namespace scan {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kAltS = 31;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF2 = 60;
inline constexpr std::uint8_t kF3 = 61;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlHome = 119;
// Not a key: the window's close button while the program guards against it (below). No key of
// a PC keyboard gives this code (the BIOS's extended codes end at 165).
inline constexpr std::uint8_t kCloseRequest = 240;
// Not a key either: a character typed that the PC character set lacks (€, ł, a Greek or Cyrillic
// letter). Typing fields refuse it with a beep, as they refuse a key without room; elsewhere it
// is a key like any other that the screen does not know.
inline constexpr std::uint8_t kNoPcCharacter = 241;
}  // namespace scan

// A passing look: is a key code waiting? Never waits. (In a scripted run it takes no scripted
// key unless the script says <ahead>.)
bool KeyPressed();

// Reads one key, waiting for a key when none is buffered. As DOS reads keys, a code 0 always
// announces an extended key: a key typed as an ordinary 0 (a key script's <code 0>) takes the
// code after it as its scan code.
DosKey ReadKey();

// Reads one code as DOS hands them out: an extended key gives 0 at one read and its scan code at
// the next. For the reader that takes keys a code at a time (the check between a tune's notes);
// a ReadKey after it reads the rest of a key it cut.
std::uint8_t ReadKeyCode();

// Throws away the keys typed ahead, code by code while any is waiting.
void FlushKeys();

// A wait for input with a time limit: waits up to ms for a key; true as soon as one is waiting.
// Loops that poll the keyboard while time runs (the question countdown) use this.
bool PollKey(int ms);

// Closing the window (or <Close> in a key script) ends the program with code 0, as Ctrl+C does.
// While the program holds work that would be lost so, it guards against that: a close then
// comes as the extended key scan::kCloseRequest, after the keys typed before it, for the
// program to answer (by asking whether to leave). Signals from outside end it at once all the
// same.
void SetCloseGuard(bool on);
bool CloseGuarded();

// Guards against a close for its lifetime, then puts back what was set before.
class CloseGuard {
 public:
  CloseGuard() : before_(CloseGuarded()) { SetCloseGuard(true); }
  ~CloseGuard() { SetCloseGuard(before_); }
  CloseGuard(const CloseGuard&) = delete;
  CloseGuard& operator=(const CloseGuard&) = delete;

 private:
  bool before_;
};

}  // namespace platform
