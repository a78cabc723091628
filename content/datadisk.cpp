#include "content/datadisk.h"

#include "content/file_names.h"
#include "platform/files.h"

namespace content {
namespace {

// DOS text files: CR LF ends a line, Ctrl-Z ends the file.
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1a';

}  // namespace

std::string FirstTextLine(std::string_view bytes, std::size_t max) {
  std::string line;
  for (char c : bytes) {
    if (c == kCr || c == kCtrlZ) break;
    if (line.size() == max) break;  // the rest of the line is skipped
    line += c;
  }
  return line;
}

int ReadDataDiskLine(std::string& line) {
  line.clear();
  std::string bytes;
  if (int rc = platform::ReadWholeFile(kDataDiskFile, bytes); rc != platform::dos::kOk) return rc;
  line = FirstTextLine(bytes, kDriveTextMax);
  return platform::dos::kOk;
}

int WriteDataDiskLine(std::string_view line) {
  // Cut as a reader would, so that the file always reads back as exactly this line.
  std::string bytes = FirstTextLine(line, kDriveTextMax);
  bytes += kCr;
  bytes += kLf;
  return platform::WriteWholeFile(kDataDiskFile, bytes);
}

}  // namespace content
