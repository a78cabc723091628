/*
 * Reads and writes files that hold a sequence of length-prefixed image blocks, and hands out
 * single blocks by index. The reader and the encoder share one record layout, so a change to
 * either must be made in both.
 */
#include "toolkit/pictures.h"

#include <array>
#include <cstddef>
#include <limits>

#include "platform/files.h"

namespace toolkit {

std::span<const std::uint8_t> PictureBundle::Image(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= images.size()) return {};
  return images[static_cast<std::size_t>(index)];
}

int ReadPictureBundle(std::string_view dos_name, int count, PictureBundle& out) {
  out.images.clear();
  platform::DosFile file;
  int code = file.OpenRead(dos_name);
  if (code != platform::dos::kOk) return code;
  PictureBundle bundle;
  for (int i = 0; i < count; ++i) {
    std::array<std::uint8_t, 2> size_bytes{};  // 16-bit little-endian record size
    std::size_t got = 0;
    code = file.Read(size_bytes.data(), size_bytes.size(), got);
    if (code != platform::dos::kOk) return code;
    if (got != size_bytes.size()) return platform::dos::kReadPastEof;
    // The low byte comes first: the bytes 0x34 0x12 give 0x1234, a block of 4660 bytes.
    const std::size_t size = static_cast<std::size_t>(size_bytes[0] | (size_bytes[1] << 8));
    std::vector<std::uint8_t> image(size);
    got = 0;
    // A record of size 0 has no bytes to read and still takes its index as an empty image.
    if (size > 0) {
      code = file.Read(image.data(), size, got);
      if (code != platform::dos::kOk) return code;
      if (got != size) return platform::dos::kReadPastEof;
    }
    bundle.images.push_back(std::move(image));
  }
  file.Close();
  // The caller's bundle is filled only once all records are read, so a failure midway leaves it
  // empty.
  out = std::move(bundle);
  return platform::dos::kOk;
}

bool EncodePictureBundle(const PictureBundle& bundle, std::vector<std::uint8_t>& file) {
  file.clear();
  for (const auto& image : bundle.images) {
    if (image.size() > std::numeric_limits<std::uint16_t>::max()) return false;
    file.push_back(static_cast<std::uint8_t>(image.size() & 0xFF));
    file.push_back(static_cast<std::uint8_t>(image.size() >> 8));
    file.insert(file.end(), image.begin(), image.end());
  }
  return true;
}

}  // namespace toolkit
