#include "platform/textscreen.h"

#include <cstdio>

#include "platform/backend.h"

namespace platform {
namespace {

TextCells g_cells{};
int g_column = 1;
int g_row = 1;
std::uint8_t g_fg = text_colour::kLightGrey;
std::uint8_t g_bg = text_colour::kBlack;

}  // namespace

TextCells& TextScreenCells() { return g_cells; }

bool OpenTextScreen(std::string& error) {
  g_fg = text_colour::kLightGrey;
  g_bg = text_colour::kBlack;
  TextClear();
  return ActiveBackend().OpenTextScreen(error);
}

void CloseTextScreen() { ActiveBackend().CloseTextScreen(); }

void TextClear() {
  for (auto& cell : g_cells) cell = TextCell{' ', g_fg, g_bg};
  g_column = 1;
  g_row = 1;
}

void TextGotoXY(int column, int row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  g_column = column;
  g_row = row;
}

void TextColours(int foreground, int background) {
  g_fg = static_cast<std::uint8_t>(foreground & 15);
  g_bg = static_cast<std::uint8_t>(background & 15);
}

void TextWrite(std::string_view text) {
  for (char ch : text) {
    if (g_row > kTextRows) break;  // past the last line: nothing scrolls on this screen
    g_cells[static_cast<std::size_t>((g_row - 1) * kTextColumns + (g_column - 1))] = {ch, g_fg, g_bg};
    if (++g_column > kTextColumns) {
      g_column = 1;
      ++g_row;
    }
  }
}

void TextChanged() {}

bool WriteTextDump(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int part = 0; part < 3; ++part) {
    for (int row = 0; row < kTextRows; ++row) {
      for (int col = 0; col < kTextColumns; ++col) {
        const TextCell& c = g_cells[static_cast<std::size_t>(row * kTextColumns + col)];
        char out = part == 0 ? c.ch : kHex[(part == 1 ? c.fg : c.bg) & 15];
        std::fputc(out, f);
      }
      std::fputc('\n', f);
    }
  }
  return std::fclose(f) == 0;
}

}  // namespace platform
