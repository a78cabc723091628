/*
 * Saves pixel buffers as 8-bit PNG files through libpng and loads indexed ones back. Both writers
 * only choose a colour type, a row length and a palette or none, then share one routine that
 * encodes and flushes. The reader is their counterpart for indexed pictures, giving one byte per
 * pixel, row after row. No state outlives a call, and failures come back as false.
 */
#include "platform/png_io.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

namespace {

// The one PNG writer: 8 bits a sample, rows of row_bytes each; `palette` for an indexed picture,
// null for RGBA.
bool WritePng(const std::string& path, int width, int height, int colour_type,
              std::size_t row_bytes, const std::uint8_t* pixels,
              const std::array<Rgb8, kScreenColours>* palette) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Built before the setjmp, so that a jump back from libpng skips no constructor or destructor
  // and the return there still frees it.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  // With no error handler given, libpng reports an error by jumping back here, which makes setjmp
  // return nonzero.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[kScreenColours];
  if (palette) {
    for (int i = 0; i < kScreenColours; ++i) {
      colours[i].red = (*palette)[static_cast<std::size_t>(i)].r;
      colours[i].green = (*palette)[static_cast<std::size_t>(i)].g;
      colours[i].blue = (*palette)[static_cast<std::size_t>(i)].b;
    }
    // The palette must be in info before png_write_png, which writes the header chunks ahead of
    // the rows.
    png_set_PLTE(png, info, colours, kScreenColours);
  }
  for (int y = 0; y < height; ++y) {
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * row_bytes);
  }
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last bytes may still sit in the stdio buffer; flushing here lets a full disk turn the
  // result false.
  return std::fflush(file.get()) == 0;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                     const std::array<Rgb8, kScreenColours>& palette) {
  return WritePng(path, width, height, PNG_COLOR_TYPE_PALETTE, static_cast<std::size_t>(width),
                  pixels, &palette);
}

bool WriteRgbaPng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
  constexpr std::size_t kBytesPerPixel = 4;
  // A row 320 pixels wide takes 1280 bytes here, against 320 for palette indices.
  return WritePng(path, width, height, PNG_COLOR_TYPE_RGBA,
                  static_cast<std::size_t>(width) * kBytesPerPixel, rgba, nullptr);
}

bool ReadIndexedPng(const std::string& path, int& width, int& height,
                    std::vector<std::uint8_t>& pixels) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  // Packing spreads samples of 1, 2 or 4 bits to a byte each, so rows[y][x] below is one whole
  // index.
  png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
  const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  // For another colour type, width and height are set but pixels stays as it was.
  if (indexed) {
    // These rows belong to info, so they are copied out before the destroy call below frees them.
    png_bytepp rows = png_get_rows(png, info);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        pixels[static_cast<std::size_t>(y * width + x)] = rows[y][x];
      }
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return indexed;
}

}  // namespace platform
