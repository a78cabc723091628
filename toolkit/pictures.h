// The stored pictures: picture bundles (files of saved images), the title picture (a PCX file
// decoded straight onto the screen), and the fixed title layouts of the game and the editor.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace toolkit {

// How many images each program's bundle holds.
inline constexpr int kGamePictureCount = 6;    // gamepics.img
inline constexpr int kEditorPictureCount = 1;  // edpics.img

// Where the game draws its images, and the areas each must fit into.
inline constexpr int kCharacterX = 132, kCharacterY = 120;  // images 0 and 1
inline constexpr int kResultPictureX = 114, kResultPictureY = 110;  // images 2, 3, 4
inline constexpr int kGameOverPictureX = 126, kGameOverPictureY = 111;  // image 5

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
int ReadPictureBundle(std::string_view dos_name, int count, PictureBundle& out);

// The bytes of a bundle file holding the given images, as ReadPictureBundle reads them.
// Images larger than a 16-bit size can say are refused: returns false.
bool EncodePictureBundle(const PictureBundle& bundle, std::vector<std::uint8_t>& file);

// The title picture file: a 128-byte header, then run-length-encoded lines of 80 bytes.
inline constexpr int kPcxHeaderBytes = 128;
inline constexpr int kPcxBytesPerLine = 80;  // 320 pixels of 2 bits
inline constexpr int kPcxLines = 200;

// Decodes the title picture onto the screen. Returns 0, or 11 when the name is empty or the file
// cannot be opened (nothing is drawn then). A file shorter than its header, or whose size cannot
// be taken, ends the program with a file error report (100); a read error while decoding ends it
// with exit code 3 and no message.
// Data that do not fit the screen are decoded safely: a run that passes the end of a line goes on
// at the start of the next line, anything past the last line is consumed and dropped, and a file
// that ends between a count byte and its value byte stops there.
int ShowPcx(std::string_view dos_name);

// Encodes a screen as a title picture file (PCX version 5, 2 bits per pixel, one plane,
// 320 by 200, runs never crossing the end of a line). The header palette names the four colours.
std::vector<std::uint8_t> EncodePcx(const platform::ScreenPixels& screen);

// The one-line rights notice of the title board and of the editor frame.
extern const std::string_view kGameRightsNotice;
extern const std::string_view kEditorRightsNotice;

// The game's title board: the title picture, its fixed texts and the character (image 0).
void DrawGameTitle(const PictureBundle& game_pictures);
// The editor's frame: the white panel and edges, the editor's image (image 0) and the notice.
void DrawEditorFrame(const PictureBundle& editor_pictures);

}  // namespace toolkit
