// PNG files of the screen in the browser build, which has no libpng: an indexed PNG whose image
// data is zlib's "stored" form (no compression). A 320x200 screen is 64 KB that way; the files
// are screenshots and the outputs of scripted runs, read back by any PNG reader.
#include "platform/png_io.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::size_t kLargestStoredBlock = 65535;  // a stored deflate block's length is 16 bits
constexpr std::uint32_t kAdlerModulus = 65521;      // the largest prime below 2^16

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;  // PNG's polynomial
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// The rows, each led by filter type 0 (none), as a zlib stream of stored blocks.
std::vector<std::uint8_t> StoredZlib(int width, int height, const std::uint8_t* pixels) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const std::uint8_t* row =
        pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    raw.insert(raw.end(), row, row + width);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
  std::size_t pos = 0;
  do {
    const std::size_t n = std::min(kLargestStoredBlock, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
             raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  PutBig32(z, (b << 16) | a);
  return z;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                     const std::array<Rgb8, kScreenColours>& palette) {
  if (width <= 0 || height <= 0) return false;
  std::vector<std::uint8_t> png(std::begin(kSignature), std::end(kSignature));
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {kBitDepth, kColourTypePalette, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  std::vector<std::uint8_t> colours;
  for (const Rgb8& c : palette) colours.insert(colours.end(), {c.r, c.g, c.b});
  PutChunk(png, "PLTE", colours);
  PutChunk(png, "IDAT", StoredZlib(width, height, pixels));
  PutChunk(png, "IEND", {});
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return (std::fclose(f) == 0) && written;
}

}  // namespace platform
