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

// UTF-8 to PC codes. Characters the PC set has are kept (é is 0x82). Others are written as a
// typewriter would: curly quotes as straight ones, dashes as '-', "…" as "...", unusual spaces
// (the no-break space too) and tabs as blanks, letters the PC set has only without their accent
// without it (ã as a, Œ as OE); invisible marks (soft hyphen, zero-width space) are dropped.
// A letter followed by a combining accent counts as the accented letter. Anything else, line
// breaks and control codes included, is refused: nullopt, and the fault says what and where.
std::optional<std::string> PcFromUtf8(std::string_view utf8, CharsetFault& fault);

// PC codes to UTF-8, each code as the glyph the PC shows for it. Codes below 32, which no key
// of the editor types and whose pictures are not text, are refused.
std::optional<std::string> Utf8FromPc(std::string_view pc, CharsetFault& fault);

// PC codes to UTF-8 for showing on a terminal: every code as its glyph, pictures of control
// codes too.
std::string Utf8ForDisplay(std::string_view pc);

}  // namespace quiztool
