#include "toolkit/pictures.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "platform/files.h"
#include "platform/program.h"
#include "toolkit/graphics.h"

namespace toolkit {
namespace {

constexpr int kShowPcxNoFile = 11;   // ShowPcx's code for an empty name or a file it cannot open
constexpr int kPcxReadErrorExit = 3;  // exit code for a read error while decoding
constexpr std::size_t kPcxBufferBytes = 16384;  // the decoder reads the file in blocks of this
constexpr std::uint8_t kPcxCountFlag = 0xC0;    // a byte with both top bits set is a run count
constexpr std::uint8_t kPcxCountMask = 0x3F;    // the run length in its low six bits
constexpr int kPcxMaxRun = 63;
constexpr std::size_t kScreenBytes = static_cast<std::size_t>(kPcxBytesPerLine) * kPcxLines;
constexpr int kPixelsPerByte = 4;  // 2 bits per pixel

// Writes one byte of 2-bit pixels (leftmost in the highest bits) at a byte offset of the
// 80-bytes-per-line screen. The caller keeps the offset below kScreenBytes.
void PutScreenByte(platform::ScreenPixels& screen, std::size_t offset, std::uint8_t value) {
  const std::size_t line = offset / kPcxBytesPerLine;
  const std::size_t column = offset % kPcxBytesPerLine;
  std::uint8_t* pixel =
      screen.data() + line * platform::kScreenWidth + column * kPixelsPerByte;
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

// The title file's data, taken byte by byte from blocks of 16384 bytes.
class PcxReader {
 public:
  PcxReader(platform::DosFile& file, std::int64_t remaining)
      : file_(file), remaining_(remaining) {}

  bool Done() const { return remaining_ <= 0; }

  // The next byte of the data; false when none is left. A read error ends the program.
  bool Take(std::uint8_t& byte) {
    if (remaining_ <= 0) return false;
    --remaining_;
    if (position_ >= filled_) {
      std::size_t got = 0;
      if (file_.Read(buffer_.data(), buffer_.size(), got) != platform::dos::kOk) {
        platform::Exit(kPcxReadErrorExit);
      }
      if (got == 0) {  // the file is shorter than its size said: nothing more to decode
        remaining_ = 0;
        return false;
      }
      filled_ = got;
      position_ = 0;
    }
    byte = buffer_[position_++];
    return true;
  }

 private:
  platform::DosFile& file_;
  std::int64_t remaining_;
  std::array<std::uint8_t, kPcxBufferBytes> buffer_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
};

}  // namespace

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
    const std::size_t size = static_cast<std::size_t>(size_bytes[0] | (size_bytes[1] << 8));
    std::vector<std::uint8_t> image(size);
    got = 0;
    if (size > 0) {
      code = file.Read(image.data(), size, got);
      if (code != platform::dos::kOk) return code;
      if (got != size) return platform::dos::kReadPastEof;
    }
    bundle.images.push_back(std::move(image));
  }
  file.Close();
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

int ShowPcx(std::string_view dos_name) {
  if (dos_name.empty()) return kShowPcxNoFile;
  platform::DosFile file;
  if (file.OpenRead(dos_name) != platform::dos::kOk) return kShowPcxNoFile;

  std::int64_t size = 0;
  int code = file.Size(size);
  if (code != platform::dos::kOk) platform::FatalFileError(code);
  if (size < kPcxHeaderBytes) platform::FatalFileError(platform::dos::kReadPastEof);
  std::array<std::uint8_t, kPcxHeaderBytes> header{};  // skipped: nothing in it is used
  std::size_t got = 0;
  code = file.Read(header.data(), header.size(), got);
  if (code != platform::dos::kOk) platform::FatalFileError(code);
  if (got != header.size()) platform::FatalFileError(platform::dos::kReadPastEof);

  // The data are the 80-byte lines one after the other; a run simply goes on at the next byte
  // of the screen, so one that passes a line end continues at the start of the next line.
  auto& screen = platform::Screen();
  PcxReader reader(file, size - kPcxHeaderBytes);
  std::size_t offset = 0;
  std::uint8_t byte = 0;
  while (reader.Take(byte)) {
    std::size_t run = 1;
    std::uint8_t value = byte;
    if (byte >= kPcxCountFlag) {
      run = byte & kPcxCountMask;
      if (!reader.Take(value)) break;  // the file ends where the value byte should be
    }
    for (; run > 0 && offset < kScreenBytes; --run, ++offset) PutScreenByte(screen, offset, value);
  }
  platform::MarkScreenChanged();
  file.Close();
  return platform::dos::kOk;
}

std::vector<std::uint8_t> EncodePcx(const platform::ScreenPixels& screen) {
  std::vector<std::uint8_t> out(kPcxHeaderBytes, 0);
  auto put16 = [&out](std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  };
  out[0] = 10;  // manufacturer: ZSoft
  out[1] = 5;   // version 5: the header palette is valid
  out[2] = 1;   // encoding: run length
  out[3] = 2;   // bits per pixel
  put16(4, 0);  // window x min, y min, x max, y max
  put16(6, 0);
  put16(8, platform::kScreenWidth - 1);
  put16(10, platform::kScreenHeight - 1);
  put16(12, 72);  // resolution in dots per inch: not meaningful for a screen picture
  put16(14, 72);
  // Header palette (16 RGB triples from byte 16): the four colours the programs set up.
  constexpr std::array<std::array<std::uint8_t, 3>, 4> kColours = {
      {{0, 0, 0}, {0, 178, 255}, {255, 134, 0}, {255, 255, 255}}};
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c) out[16 + 3 * i + c] = kColours[i][c];
  }
  out[65] = 1;  // colour planes
  put16(66, kPcxBytesPerLine);
  put16(68, 1);  // palette information: colour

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

const std::string_view kGameRightsNotice =
    "Copyright (c) 1990 Quimbaly Software. All rights reserved.";
// The editor rings the lone "c" with a circle (see DrawEditorFrame): the blanks and the colon
// put that letter under the circle's centre in the small font.
const std::string_view kEditorRightsNotice =
    "Copyright:  c  1990 Quimbaly Software. All rights reserved.";

void DrawGameTitle(const PictureBundle& game_pictures) {
  ShowPcx("Trivia.pcx");  // without the file the texts appear on a black screen
  gfx::SetDrawColour(0);
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::DrawText(81, 9, "QUIMBALY Trivia Game");
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, 4);
  gfx::DrawText(22, 185, kGameRightsNotice);
  gfx::DrawText(24, 106, "Bonus Points");
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::DrawText(54, 135, "SCORE");
  gfx::DrawText(230, 135, "SCORE");
  gfx::DrawImage(kCharacterX, kCharacterY, game_pictures.Image(0), gfx::PutMode::Copy);
}

void DrawEditorFrame(const PictureBundle& editor_pictures) {
  gfx::SetFillColour(3);
  gfx::FillBar(0, 0, 68, 199);     // the white left panel
  gfx::FillBar(0, 0, 319, 2);      // top edge
  gfx::FillBar(317, 0, 319, 199);  // right edge
  gfx::FillBar(0, 189, 319, 199);  // bottom edge
  gfx::DrawImage(0, 0, editor_pictures.Image(0), gfx::PutMode::Copy);
  gfx::SetDrawColour(0);
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, 4);
  gfx::DrawText(22, 188, kEditorRightsNotice);
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::DrawCircle(83, 194, 5);  // rings the lone "c" of the notice: a copyright sign
}

}  // namespace toolkit
