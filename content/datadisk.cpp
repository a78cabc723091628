#include "content/datadisk.h"

#include "content/file_names.h"
#include "content/text_file.h"
#include "platform/files.h"

namespace content {

std::string FirstTextLine(std::string_view bytes, std::size_t max) {
  return TextReader(bytes).ReadField(max);
}

int ReadDataDiskLine(std::string& line) {
  line.clear();
  platform::DosFile file;
  if (int rc = file.OpenRead(kDataDiskFile); rc != platform::dos::kOk) return rc;
  TextReader reader(file);
  line = reader.ReadField(kDriveTextMax);
  if (int rc = reader.error(); rc != platform::dos::kOk) {
    line.clear();
    return rc;
  }
  return file.Close();
}

int WriteDataDiskLine(std::string_view line) {
  // Cut as a reader would, so that the file always reads back as exactly this line.
  std::string bytes = FirstTextLine(line, kDriveTextMax);
  bytes += kLineEnd;
  return platform::WriteWholeFile(kDataDiskFile, bytes);
}

}  // namespace content
