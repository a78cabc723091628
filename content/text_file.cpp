#include "content/text_file.h"

#include <algorithm>

namespace content {
namespace {
constexpr std::size_t kChunkBytes = 4096;
}  // namespace

TextReader::TextReader(std::string_view bytes) : window_(bytes) {}

TextReader::TextReader(platform::DosFile& file) : file_(&file) {}

bool TextReader::Refill() {
  if (!file_) return false;
  chunk_.resize(kChunkBytes);
  std::size_t got = 0;
  if (int rc = file_->Read(chunk_.data(), chunk_.size(), got); rc != platform::dos::kOk) {
    error_ = rc;
    got = 0;  // nothing more is read from the file
  }
  chunk_.resize(got);
  window_ = chunk_;
  pos_ = 0;
  if (got == 0) file_ = nullptr;  // the physical end
  return got > 0;
}

int TextReader::Peek() {
  if (ended_) return -1;
  if (pos_ >= window_.size() && !Refill()) {
    ended_ = true;
    return -1;
  }
  const char c = window_[pos_];
  if (c == kEndOfFileMark) {
    ended_ = true;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

bool TextReader::AtEnd() { return Peek() < 0; }

std::string TextReader::ReadField(std::size_t max) {
  std::string field;
  while (Peek() >= 0) {
    // Take (or pass over) everything up to the next CR or Ctrl-Z in what is buffered.
    const std::string_view rest = window_.substr(pos_);
    const std::size_t stop = std::min(rest.find(kCarriageReturn), rest.find(kEndOfFileMark));
    const std::string_view run = rest.substr(0, std::min(stop, rest.size()));
    if (field.size() < max) field.append(run.substr(0, max - field.size()));
    pos_ += run.size();
    if (stop == std::string_view::npos) continue;  // the line goes on in the next chunk
    if (window_[pos_] == kEndOfFileMark) {
      ended_ = true;
      break;
    }
    ++pos_;  // the CR
    if (Peek() == kLineFeed) ++pos_;
    break;
  }
  return field;
}

void TextWriter::Line(std::string_view text, std::size_t max) {
  bytes_.append(text.substr(0, max));
  bytes_.append(kLineEnd);
}

}  // namespace content
