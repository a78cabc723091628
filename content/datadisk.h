// The one-line file `datadisk` in the current directory: which drive holds the data disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "content/records.h"  // kDriveTextMax

namespace content {

// The first line of a DOS text file: its characters up to the CR (an LF right after the CR is
// part of the line end; a lone LF is an ordinary character). A Ctrl-Z or the end of the bytes
// ends the file. At most max characters are taken, the rest of the line is skipped.
std::string FirstTextLine(std::string_view bytes, std::size_t max);

// Reads line 1 of `datadisk` (at most kDriveTextMax characters) into line.
// Returns the DOS result code; on failure line is empty.
[[nodiscard]] int ReadDataDiskLine(std::string& line);

// Replaces `datadisk` whole with the one line and its CR LF. The line is cut as FirstTextLine
// would cut it (at a CR or Ctrl-Z, and to kDriveTextMax), so the file reads back as written.
// Returns the DOS result code; on failure the old file stays as it was.
[[nodiscard]] int WriteDataDiskLine(std::string_view line);

}  // namespace content
