#include "toolkit/pcx.h"

#include <algorithm>
#include <array>

#include "toolkit/colours.h"

namespace toolkit {
namespace {

constexpr std::size_t kPcxBufferBytes = 16384;  // the file is read in blocks of this
constexpr std::uint8_t kPcxCountFlag = 0xC0;    // a byte with both top bits set is a run count
constexpr std::uint8_t kPcxCountMask = 0x3F;    // the run length in its low six bits
constexpr int kPcxMaxRun = 63;
constexpr std::size_t kScreenBytes = static_cast<std::size_t>(kPcxBytesPerLine) * kPcxLines;
constexpr int kPixelsPerByte = 4;  // 2 bits per pixel

// Header fields of PCX version 5 (ZSoft's layout): byte offsets and fixed values.
constexpr std::uint8_t kPcxManufacturer = 10;  // ZSoft
constexpr std::uint8_t kPcxVersion = 5;        // the header palette is valid
constexpr std::uint8_t kPcxRunLength = 1;      // encoding
constexpr std::uint8_t kPcxBitsPerPixel = 2;
constexpr std::size_t kPcxWindowAt = 4;    // x min, y min, x max, y max: 16 bits each
constexpr std::size_t kPcxDpiAt = 12;      // horizontal and vertical dots per inch
constexpr int kPcxDpi = 72;                // not meaningful for a screen picture
constexpr std::size_t kPcxPaletteAt = 16;  // 16 RGB triples of 8 bits
constexpr std::size_t kPcxPlanesAt = 65;
constexpr std::size_t kPcxBytesPerLineAt = 66;
constexpr std::size_t kPcxPaletteInfoAt = 68;  // 1: colour
constexpr int kVgaLevelMax = 63;               // the colour registers' 6-bit levels
constexpr int kRgbMax = 255;

// One byte of 2-bit pixels (leftmost in the highest bits) at a byte offset of the
// 80-bytes-per-line screen. The caller keeps the offset below kScreenBytes.
void PutScreenByte(platform::ScreenPixels& screen, std::size_t offset, std::uint8_t value) {
  const std::size_t line = offset / kPcxBytesPerLine;
  const std::size_t column = offset % kPcxBytesPerLine;
  std::uint8_t* pixel = screen.data() + line * platform::kScreenWidth + column * kPixelsPerByte;
  pixel[0] = static_cast<std::uint8_t>((value >> 6) & 3);
  pixel[1] = static_cast<std::uint8_t>((value >> 4) & 3);
  pixel[2] = static_cast<std::uint8_t>((value >> 2) & 3);
  pixel[3] = static_cast<std::uint8_t>(value & 3);
}

std::uint8_t GetScreenByte(const platform::ScreenPixels& screen, std::size_t offset) {
  const std::size_t line = offset / kPcxBytesPerLine;
  const std::size_t column = offset % kPcxBytesPerLine;
  const std::uint8_t* pixel =
      screen.data() + line * platform::kScreenWidth + column * kPixelsPerByte;
  return static_cast<std::uint8_t>(((pixel[0] & 3) << 6) | ((pixel[1] & 3) << 4) |
                                   ((pixel[2] & 3) << 2) | (pixel[3] & 3));
}

}  // namespace

void PcxDecoder::WriteRun(std::uint8_t value, std::size_t run) {
  for (; run > 0 && offset_ < kScreenBytes; --run, ++offset_)
    PutScreenByte(screen_, offset_, value);
}

void PcxDecoder::Feed(std::span<const std::uint8_t> data) {
  for (const std::uint8_t byte : data) {
    if (awaiting_value_) {
      awaiting_value_ = false;
      WriteRun(byte, run_);
    } else if (byte >= kPcxCountFlag) {
      awaiting_value_ = true;
      run_ = byte & kPcxCountMask;
    } else {
      WriteRun(byte, 1);
    }
  }
}

PcxStatus PcxDecoder::status() const {
  return awaiting_value_ ? PcxStatus::kTruncatedRun : PcxStatus::kShown;
}

PcxResult ShowPcx(std::string_view dos_name) {
  if (dos_name.empty()) return {PcxStatus::kNoFile};
  platform::DosFile file;
  if (file.OpenRead(dos_name) != platform::dos::kOk) return {PcxStatus::kNoFile};

  std::int64_t size = 0;
  if (int code = file.Size(size); code != platform::dos::kOk) return {PcxStatus::kFileError, code};
  if (size < kPcxHeaderBytes) return {PcxStatus::kFileError, platform::dos::kReadPastEof};
  std::array<std::uint8_t, kPcxHeaderBytes> header{};  // skipped: nothing in it is used
  std::size_t got = 0;
  if (int code = file.Read(header.data(), header.size(), got); code != platform::dos::kOk) {
    return {PcxStatus::kFileError, code};
  }
  if (got != header.size()) return {PcxStatus::kFileError, platform::dos::kReadPastEof};

  PcxDecoder decoder(platform::Screen());
  std::vector<std::uint8_t> buffer(kPcxBufferBytes);
  for (std::int64_t remaining = size - kPcxHeaderBytes; remaining > 0;) {
    got = 0;
    if (int code = file.Read(buffer.data(), buffer.size(), got); code != platform::dos::kOk) {
      return {PcxStatus::kReadError, code};
    }
    if (got == 0) break;  // the file is shorter than its size said: nothing more to decode
    const auto used =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(got), remaining));
    decoder.Feed({buffer.data(), used});
    remaining -= static_cast<std::int64_t>(used);
  }
  platform::MarkScreenChanged();
  file.Close();
  return {decoder.status()};
}

std::vector<std::uint8_t> EncodePcx(const platform::ScreenPixels& screen) {
  std::vector<std::uint8_t> out(kPcxHeaderBytes, 0);
  auto put16 = [&out](std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  };
  out[0] = kPcxManufacturer;
  out[1] = kPcxVersion;
  out[2] = kPcxRunLength;
  out[3] = kPcxBitsPerPixel;
  put16(kPcxWindowAt, 0);
  put16(kPcxWindowAt + 2, 0);
  put16(kPcxWindowAt + 4, platform::kScreenWidth - 1);
  put16(kPcxWindowAt + 6, platform::kScreenHeight - 1);
  put16(kPcxDpiAt, kPcxDpi);
  put16(kPcxDpiAt + 2, kPcxDpi);
  // The four colours the programs set up, from 6-bit levels to 8-bit ones, rounded.
  for (std::size_t i = 0; i < colour::kPalette.size(); ++i) {
    const colour::VgaLevels& c = colour::kPalette[i];
    std::size_t at = kPcxPaletteAt + 3 * i;
    for (const int level : {c.red, c.green, c.blue}) {
      out[at++] = static_cast<std::uint8_t>((level * kRgbMax + kVgaLevelMax / 2) / kVgaLevelMax);
    }
  }
  out[kPcxPlanesAt] = 1;  // one colour plane
  put16(kPcxBytesPerLineAt, kPcxBytesPerLine);
  put16(kPcxPaletteInfoAt, 1);

  for (int line = 0; line < kPcxLines; ++line) {
    const std::size_t start = static_cast<std::size_t>(line) * kPcxBytesPerLine;
    int column = 0;
    while (column < kPcxBytesPerLine) {
      const std::uint8_t value = GetScreenByte(screen, start + static_cast<std::size_t>(column));
      int run = 1;
      while (column + run < kPcxBytesPerLine && run < kPcxMaxRun &&
             GetScreenByte(screen, start + static_cast<std::size_t>(column + run)) == value) {
        ++run;
      }
      if (run > 1 || value >= kPcxCountFlag) {
        out.push_back(static_cast<std::uint8_t>(kPcxCountFlag | run));
      }
      out.push_back(value);
      column += run;
    }
  }
  return out;
}

}  // namespace toolkit
