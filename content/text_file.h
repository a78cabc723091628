// The DOS text file conventions every data disk file follows.
//
// Lines end with CR LF. A reader takes a line up to its CR; an LF right after the CR belongs to
// the line end, a lone LF is an ordinary character. Ctrl-Z or the physical end ends the file, and
// every field read after that is empty. A field takes at most its maximum characters from the
// start of its line; the rest of the line is skipped, however long it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace content {

inline constexpr char kCarriageReturn = '\x0D';
inline constexpr char kLineFeed = '\x0A';
inline constexpr char kEndOfFileMark = '\x1A';  // Ctrl-Z, the DOS end-of-text marker
inline constexpr std::string_view kLineEnd = "\r\n";

class TextReader {
 public:
  // Reads bytes held in memory.
  explicit TextReader(std::string_view bytes);
  // Reads an open file in chunks, so a line of any length costs no more memory than a short
  // one. A failed read ends the text there (every field after it is empty) and is kept in
  // error() for the caller to report.
  explicit TextReader(platform::DosFile& file);
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // The next line, cut to max characters; the rest of the line is skipped.
  std::string ReadField(std::size_t max);
  // True once Ctrl-Z or the physical end has been reached, or a read has failed.
  bool AtEnd();
  // The DOS code of the read that failed, or 0 while every read succeeded.
  [[nodiscard]] int error() const { return error_; }

 private:
  // The next byte, or -1 at the end of the text.
  int Peek();
  bool Refill();

  platform::DosFile* file_ = nullptr;
  std::string chunk_;
  std::string_view window_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  int error_ = platform::dos::kOk;
};

// Builds the bytes of a text file: each line cut to its field's maximum, then CR LF.
class TextWriter {
 public:
  void Line(std::string_view text, std::size_t max);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace content
