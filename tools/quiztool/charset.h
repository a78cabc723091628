// Texts between UTF-8, as spreadsheets save them, and the programs' 8-bit PC character set
// (code page 437, the set the 8x8 font draws).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quiztool {

struct CharsetFault {
  std::size_t character = 0;  // where in the text, counted in characters from 1
  std::string message;
};

// The text of a sheet file as UTF-8: UTF-16 (little or big endian, told by its byte order mark,
// as "Unicode text" is saved) converted, anything else as it is. nullopt when the bytes are no
// text: UTF-16 cut off or with a lone surrogate, or a zero byte in what is not UTF-16; error
// says what and where.
std::optional<std::string> SheetText(std::string_view bytes, std::string& error);

// UTF-8 to PC codes. Characters the PC set has are kept (é is 0x82). Others are written as a
// typewriter would: curly quotes as straight ones, dashes as '-', "…" as "...", unusual spaces
// and tabs as blanks (the no-break space stays one: PC code 255), letters the PC set has only
// without their accent without it (ã as a, Œ as OE); invisible marks (soft hyphen, zero-width
// space) are dropped. A letter followed by a combining accent counts as the accented letter.
// Anything else, line breaks and control codes included, is refused: nullopt, and the fault says
// what and where.
std::optional<std::string> PcFromUtf8(std::string_view utf8, CharsetFault& fault);

// PC codes to UTF-8, each code as the glyph the PC shows for it. Codes below 32, which no key
// of the editor types and whose pictures are not text, are refused.
std::optional<std::string> Utf8FromPc(std::string_view pc, CharsetFault& fault);

// PC codes to UTF-8 for showing on a terminal: every code as its glyph, pictures of control
// codes too.
std::string Utf8ForDisplay(std::string_view pc);

}  // namespace quiztool
