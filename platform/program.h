// Running a program on the platform: choosing the backend, ending with an exit code.
#pragma once

namespace platform {

struct ProgramHelp;

enum class ProgramKind {
  Graphics,  // trivia, catedit: 320x200 window, speaker, keyboard
  Text,      // disksetup: 80x25 text screen in the terminal
};

// Exit codes owned by the platform itself (the programs' own codes are below 250).
inline constexpr int kExitScriptUsedUp = 250;  // scripted run: no keys left while waiting for input
inline constexpr int kExitBadScript = 251;  // scripted run: the key script cannot be read or parsed
inline constexpr int kExitOutputNotWritten = 252;  // scripted run: a screen picture or the sound
                                                   // log cannot be written
// The graphics screen cannot start (no display): a launcher starts no other graphical program,
// which could not start either.
inline constexpr int kExitGraphicsFailed = 253;

// Picks the backend (headless when TRIVIA_KEYS is set, else sdl or terminal), runs main and
// returns its exit code, or the code given to Exit. Outputs of a scripted run are written here.
int RunProgram(ProgramKind kind, int (*main)());

// The same for a program started from a command line: reads the arguments first (--help,
// --version and the settings flags, platform/command_line.h), and when the program ends with
// "Runtime error 2" outside a program disk adds a line saying where it looked.
int RunProgram(ProgramKind kind, int (*main)(), const ProgramHelp& help, int argc,
               const char* const* argv);

// Ends the program with the code: unwinds to RunProgram, which finishes the backend.
[[noreturn]] void Exit(int code);

// Thrown by Exit; only RunProgram (and tests) catch it.
struct ExitRequest {
  int code;
};

}  // namespace platform
