// The asset builder: draws the program disk's pictures from the text sources in assets/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetbuilder {

// A pixel-art grid: one character per pixel, rows of equal length.
//   '.' black   'b' sky blue   'o' orange   'w' white   ' ' or '-' leave the pixel as it is
struct Art {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;  // -1: transparent
};

// Reads an art file; lines starting with '#' are comments. On failure returns false with a
// message naming the line.
bool ReadArt(const std::filesystem::path& path, Art& art, std::string& error);

// A picture saved for the application's icon: palette indices, -1 where it is transparent.
struct Icon {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;
};

// What the layout scripts produce: files by name, each a list of saved images or whole bytes.
struct Outputs {
  std::map<std::string, std::vector<std::vector<std::uint8_t>>> bundles;  // bundle name: images
  std::map<std::string, std::vector<std::uint8_t>> files;                 // pcx and such
  std::map<std::string, Icon> icons;                                      // icon name: picture
};

// Runs one layout script (see assets/README.md for its commands), drawing on the screen buffer
// through the graphics layer. Art files are looked up beside the script.
bool RunLayout(const std::filesystem::path& script, Outputs& outputs, std::string& error);

}  // namespace assetbuilder
