// The picture bundles: files of ready-made images (saved images of the graphics layer) that each
// program reads into memory at start-up. How many images a program's bundle holds and where it
// draws them are the program's own (game/board_layout.h, editor/editor_frame.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace toolkit {

// The images of one bundle, each a block of exactly its stored size in the saved-image layout
// of the graphics layer.
struct PictureBundle {
  std::vector<std::vector<std::uint8_t>> images;

  // The image block, or an empty block when the bundle has no such image.
  std::span<const std::uint8_t> Image(int index) const;
};

// Reads the first `count` records of a bundle file: each a 16-bit little-endian byte size and
// that many bytes. Records after the last one asked for are not read. Returns the DOS code:
// 0, the open's code (2 for a missing file), or 100 when the file ends before its records do.
// On failure `out` is left empty.
[[nodiscard]] int ReadPictureBundle(std::string_view dos_name, int count, PictureBundle& out);

// The bytes of a bundle file holding the given images, as ReadPictureBundle reads them.
// Images larger than a 16-bit size can say are refused: returns false.
[[nodiscard]] bool EncodePictureBundle(const PictureBundle& bundle,
                                       std::vector<std::uint8_t>& file);

}  // namespace toolkit
