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
inline constexpr int kLightGrey = 7;
inline constexpr int kWhite = 15;
}  // namespace text_colour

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
void TextClear();                        // fills with blanks in the current colours, cursor 1,1
void TextGotoXY(int column, int row);
void TextColours(int foreground, int background);
void TextWrite(std::string_view text);   // at the cursor, advancing it
void TextChanged();                      // the backend shows the cells at its next wait

// Writes the 75-line dump: 25 lines of characters, 25 of foreground, 25 of background (hex).
bool WriteTextDump(const std::string& path);

}  // namespace platform
