// The graphics layer: drawing on the 320x200 four-colour screen.
// Coordinates are pixels, (0, 0) top left; rectangles include both corners. Everything is
// clipped to the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gfx {

inline constexpr int kGraphicsOk = 0;
inline constexpr int kGraphicsNotAvailable = -2;  // no screen could be opened
// Enters the 320x200 mode (CGA, palette 1) and resets the layer to its default state.
// Returns the status, 0 on success.
int StartGraphics();
int GraphicsStatus();
std::string GraphicsErrorText(int status);
void EndGraphics();

void SetDrawColour(int colour);  // lines, outlines and text
void SetFillColour(int colour);  // the fill pattern is always solid
int DrawColour();
int FillColour();

void FillBar(int x1, int y1, int x2, int y2);
void FramedBar(int x1, int y1, int x2, int y2);
void DrawFrame(int x1, int y1, int x2, int y2);
void DrawLine(int x1, int y1, int x2, int y2);
void DrawCircle(int x, int y, int radius);  // outline, corrected for the pixel aspect
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);

void SetPosition(int x, int y);
int PositionX();
int PositionY();

enum class Font { Default8x8, Small };
// Vertical text is turned 90 degrees counter-clockwise and reads upwards; the alignment then
// applies to its turned box on the screen. Left-aligned, the turned box ends at x - 1 (it
// occupies x - height .. x - 1), top-aligned it starts at y.
enum class Direction { Horizontal, Vertical };
enum class HAlign { Left, Centre };
enum class VAlign { Top, Centre };

// The 8x8 font at size n draws each glyph pixel as n x n pixels. The small stroked font at
// size 4 fits a 10-pixel strip (capitals 7 pixels tall), at size 7 capitals are 12 pixels.
// Sizes are clamped to 1..10.
void SelectFont(Font font, Direction direction, int size);
void SetTextAlign(HAlign horizontal, VAlign vertical);
void DrawText(int x, int y, std::string_view text);  // only glyph pixels, in the drawing colour
// The text's extent along its reading direction and across it (the font's full height with
// descenders), whatever the direction.
int TextPixelWidth(std::string_view text);
int TextPixelHeight(std::string_view text);

// Saved images. Our layout: width and height (16-bit little-endian each), then the rows, each
// ceil(width / 4) bytes of 2-bit pixels with the leftmost pixel in the highest bits.
inline constexpr int kImageHeaderBytes = 4;
// 0 when the rectangle is too large for a 16-bit size (the whole screen fits).
std::uint16_t ImageBytes(int x1, int y1, int x2, int y2);
// Writes at most buffer.size() bytes: a short buffer gets the header and the rows that fit.
void SaveImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
enum class PutMode { Copy, Invert };  // invert draws 3 - c for each saved colour c
// Draws what the block holds; a block too short for its own header is drawn only as far as it
// goes, never read past its end.
void DrawImage(int x, int y, std::span<const std::uint8_t> image, PutMode mode);
// The size a block's header gives, 0 for a block shorter than its header.
int ImageWidth(std::span<const std::uint8_t> image);
int ImageHeight(std::span<const std::uint8_t> image);

}  // namespace gfx
