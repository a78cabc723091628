// The title picture file: a 128-byte header, then run-length-encoded lines of 80 bytes, four
// 2-bit pixels a byte with the leftmost in the highest bits. Only the run data are decoded; the
// header is skipped. The encoder writes a complete header, so other tools can open the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/video.h"

namespace toolkit {

inline constexpr int kPcxHeaderBytes = 128;
inline constexpr int kPcxBytesPerLine = 80;  // 320 pixels of 2 bits
inline constexpr int kPcxLines = 200;

enum class PcxStatus {
  kShown,         // every run is on the screen (data past the last line are dropped)
  kTruncatedRun,  // the data end between a count byte and its value byte: the runs before it
                  // are on the screen
  kNoFile,        // the name is empty or the file cannot be opened: nothing is drawn
  kFileError,     // the size or the header cannot be read, or the file is shorter than the
                  // header: nothing is drawn
  kReadError,     // a read failed while decoding: the runs before it are on the screen
};

struct PcxResult {
  PcxStatus status = PcxStatus::kShown;
  int dos_code = platform::dos::kOk;  // why, for kFileError and kReadError
};

// Decodes the run data that follow the header onto a screen, block by block as they come. A run
// goes on at the next byte of the screen, so one that passes the end of a line continues at the
// start of the next; what passes the last line is consumed and dropped. No files, no exits.
class PcxDecoder {
 public:
  explicit PcxDecoder(platform::ScreenPixels& screen) : screen_(screen) {}

  void Feed(std::span<const std::uint8_t> data);
  // kShown, or kTruncatedRun while a count byte still waits for its value byte.
  PcxStatus status() const;

 private:
  void WriteRun(std::uint8_t value, std::size_t run);

  platform::ScreenPixels& screen_;
  std::size_t offset_ = 0;  // the next screen byte, counted in 80-byte lines
  bool awaiting_value_ = false;
  std::size_t run_ = 0;  // the waiting count byte's run length
};

// Decodes a title picture file onto the screen, reading it in blocks of 16384 bytes. Stops at
// the end of the bytes its size gave, or where the file ends sooner.
[[nodiscard]] PcxResult ShowPcx(std::string_view dos_name);

// Encodes a screen as a title picture file (PCX version 5, 2 bits per pixel, one plane,
// 320 by 200, runs never crossing the end of a line). The header palette names the four colours.
std::vector<std::uint8_t> EncodePcx(const platform::ScreenPixels& screen);

}  // namespace toolkit
