// The 80x25 colour text screen of the setup program.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// The 16 colours of the PC text screen (CGA attribute order).
namespace text_colour {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kWhite = 15;
}  // namespace text_colour

// A cell holds a byte of the PC character set (code page 437); every byte, control codes
// included, is a glyph of its own on this screen.
struct TextCell {
  char ch = ' ';
  std::uint8_t fg = text_colour::kLightGrey;
  std::uint8_t bg = text_colour::kBlack;
};
using TextCells = std::array<TextCell, kTextColumns * kTextRows>;

TextCells& TextScreenCells();

bool OpenTextScreen(std::string& error);
void CloseTextScreen();

// Cursor positions are 1-based, column then row, as on the PC.
void TextClear();                      // fills with blanks in the current colours, cursor 1,1
void TextGotoXY(int column, int row);  // positions outside the screen are ignored
void TextColours(int foreground, int background);
// Writes the bytes at the cursor, advancing it and wrapping at the right edge. Every byte is
// shown as its glyph (a CR or LF in a text never moves the cursor); past the last cell nothing
// more is written.
void TextWrite(std::string_view text);
// A line break: column 1 of the next row; on the last row the screen scrolls up one row.
void TextNewLine();
int TextCursorColumn();
int TextCursorRow();
void TextChanged();  // the backend shows the cells at its next wait

// Writes the 75-line dump: 25 lines of characters, 25 of foreground, 25 of background (hex).
// A control code (0..31, 127) in a cell is written as '?', so every line holds 80 bytes.
bool WriteTextDump(const std::string& path);

}  // namespace platform
