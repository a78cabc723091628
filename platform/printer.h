// LPT1, the printer port: where the editor's listings go.
//
// TRIVIA_PRINTER=path sends everything to that file (emptied when the port is opened);
// TRIVIA_PRINTER='|command' pipes it to a command such as `lp`. Unset, every print job goes to a
// new text file in the user's data folder: $XDG_DATA_HOME/quimbaly-trivia/printouts.
// Bytes go out as the program writes them: CR LF and form feeds are the program's own.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Opens the port for the whole run. Returns the DOS result code (the file or command could not
// be opened); a default folder opens nothing until the first job.
[[nodiscard]] int OpenPrinter();

// Sends the bytes to the printer and flushes them. Returns the DOS result code: a printer that
// cannot take them (a full disk, a command that stopped reading) gives kDeviceWriteFault or the
// open's code.
[[nodiscard]] int PrinterWrite(std::string_view bytes);

// Ends a print job. With the default folder, returns the file the job went to (empty when the
// job printed nothing, or when TRIVIA_PRINTER names the printer).
std::string EndPrintJob();

// Closes the port (also done at exit); a piped command is waited for.
void ClosePrinter();

}  // namespace platform
