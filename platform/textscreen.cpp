/*
 * Keeps the text screen as an array of cells in memory, with one cursor and one pair of current
 * colours that the functions share. Writing, clearing and scrolling change only this array, while
 * opening and closing go on to the active backend. After the last cell is written the cursor rests
 * one row below the screen, and the code that reads the row allows for that.
 */
#include "platform/textscreen.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend.h"

namespace platform {
namespace {

TextCells g_cells{};
int g_column = 1;
int g_row = 1;
std::uint8_t g_fg = text_colour::kLightGrey;
std::uint8_t g_bg = text_colour::kBlack;

// Turns a 1-based position into an index, row by row: column 80, row 25 gives 24 * 80 + 79 = 1999,
// the last cell. Nothing is checked here, so the caller must pass a position on the screen.
TextCell& CellAt(int column, int row) {
  return g_cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
}

void ScrollUp() {
  std::copy(g_cells.begin() + kTextColumns, g_cells.end(), g_cells.begin());
  std::fill(g_cells.end() - kTextColumns, g_cells.end(), TextCell{' ', g_fg, g_bg});
}

}  // namespace

TextCells& TextScreenCells() { return g_cells; }

bool OpenTextScreen(std::string& error) {
  // The colours must be reset before TextClear, which fills the cells with the current ones.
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
    if (g_row > kTextRows) break;  // past the last cell: a text never scrolls the screen
    CellAt(g_column, g_row) = {ch, g_fg, g_bg};
    // Filling column 80 of row 25 leaves the cursor at column 1, row 26, which stops the loop at
    // its next byte.
    if (++g_column > kTextColumns) {
      g_column = 1;
      ++g_row;
    }
  }
}

void TextNewLine() {
  g_column = 1;
  if (g_row >= kTextRows) {
    ScrollUp();
    g_row = kTextRows;
  } else {
    ++g_row;
  }
}

int TextCursorColumn() { return g_column; }
// Reports 25 while the cursor rests on row 26 after a full screen.
int TextCursorRow() { return std::min(g_row, kTextRows); }

void TextChanged() {}

bool WriteTextDump(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  static constexpr char kHex[] = "0123456789abcdef";
  constexpr unsigned char kDel = 127;  // the last ASCII control code
  for (int part = 0; part < 3; ++part) {
    for (int row = 0; row < kTextRows; ++row) {
      for (int col = 0; col < kTextColumns; ++col) {
        const TextCell& c = g_cells[static_cast<std::size_t>(row * kTextColumns + col)];
        char out = 0;
        if (part == 0) {
          const auto byte = static_cast<unsigned char>(c.ch);
          out = (byte < ' ' || byte == kDel) ? '?' : c.ch;  // keeps the dump 80 bytes a line
        } else {
          out = kHex[(part == 1 ? c.fg : c.bg) & 15];
        }
        std::fputc(out, f);
      }
      std::fputc('\n', f);
    }
  }
  // Closing flushes the buffered bytes, so a failure at that point also gives false.
  return std::fclose(f) == 0;
}

}  // namespace platform
