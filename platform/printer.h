// LPT1, the printer port: where the editor's listings go.
//
// A print job gathers in memory and goes out whole when it ends, so a printer either gets the
// whole listing or the job fails; a printer that fails or takes nothing never holds the program
// for long and never ends it.
// The "printer" setting (TRIVIA_PRINTER, else the flag --printer, else the settings file) says
// where:
// - a path: each job is appended to that file (created when missing), as paper
//   would take it; nothing erases an earlier listing. Only a regular file will do: a FIFO or a
//   device is refused without waiting on it. A write that fails part way is cut off again.
// - '|command': the command (run by /bin/sh) starts at the first job and gets each
//   job on its standard input; a job has printed once the command has read it all. A command
//   that has ended or takes nothing for 5 s fails the job and is let go (the next job starts it
//   again). At the end of the run its input is closed and it finishes on its own: the program
//   never waits for it.
// - unset: every job becomes a new file listing-<date>-<time>.txt in
//   $XDG_DATA_HOME/quimbaly-trivia/printouts, which appears only once it is written whole.
// The programs write the PC character set; a printout goes out in UTF-8, so that a text editor
// and a modern printer show "Édouard" as typed, unless the printer-charset setting
// (TRIVIA_PRINTER_CHARSET) is "cp437", for a printer that takes the PC's own bytes. Either way
// CR LF and form feeds are the program's own.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class PrinterCharset { kUtf8, kCp437 };

// The printer-charset setting: "utf-8" (the default) or "cp437", in any letter case. Any other
// value is named on standard error once, and UTF-8 is used.
PrinterCharset PrinterCharsetSetting();

// PC text as a printer in that character set takes it: in UTF-8 each code as the glyph the PC
// shows for it, tabs, line ends and form feeds as they are; in cp437 the bytes unchanged.
std::string PrinterText(std::string_view pc, PrinterCharset charset);

// Takes the printer settings for the run. Nothing is opened or started until a job ends.
void OpenPrinter();

// Adds the bytes to the print job in progress.
void PrinterWrite(std::string_view bytes);

// Sends the job in progress, if it holds anything, and starts a new one. Returns the DOS result
// code: the open's (kPathNotFound for a missing folder, kAccessDenied for a file that is no
// regular file or may not be written, or a command that cannot start), or kDeviceWriteFault
// when the printer did not take the whole job. With the default folder, printout names the file
// the job went to (empty otherwise).
[[nodiscard]] int EndPrintJob(std::string& printout);

// Drops an unsent job and lets a command go (also done at exit).
void ClosePrinter();

}  // namespace platform
