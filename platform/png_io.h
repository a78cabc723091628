// PNG files of the screen: screenshots and scripted-run pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

namespace platform {

// Writes width x height palette indices (0..3) as an indexed PNG with the four colours.
bool WriteIndexedPng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                     const std::array<Rgb8, kScreenColours>& palette);

// Writes width x height pixels of 4 bytes each (red, green, blue, alpha) as a PNG with alpha:
// for pictures beyond the screen, such as the application's icons.
bool WriteRgbaPng(const std::string& path, int width, int height, const std::uint8_t* rgba);

// Reads an indexed PNG back into palette indices (for tests and tools). False if it is none.
bool ReadIndexedPng(const std::string& path, int& width, int& height,
                    std::vector<std::uint8_t>& pixels);

}  // namespace platform
