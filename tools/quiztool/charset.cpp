/*
 * Converts text between Unicode and the 8-bit PC character set. On the way in, SheetText brings a
 * whole file to UTF-8, and PcFromUtf8 later takes a single text, decodes it to code points, merges
 * combining accents and has PcFor find the PC codes for each character. On the way out, Utf8FromPc
 * and Utf8ForDisplay look codes up in the code page table and differ in how they treat control
 * codes. Failures come back as nullopt with a message, and the constant tables are the only thing
 * the functions share.
 */
#include "tools/quiztool/charset.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/cp437.h"

namespace quiztool {
namespace {

constexpr char32_t kTab = 0x09;
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastAscii = 0x7E;
constexpr std::uint8_t kPcHouse = 0x7F;  // the PC shows code 127 as a glyph (⌂), not DEL
constexpr char32_t kFirstMark = 0x0300, kLastMark = 0x036F;  // combining diacritical marks
// Four UTF-8 bytes can spell values up to 0x1FFFFF, so the decoder has to check this limit itself.
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800, kFirstLowSurrogate = 0xDC00, kLastSurrogate = 0xDFFF;

// Characters written another way: the usual typewriter forms of typographic punctuation and
// spaces, and letters that have no accent to take off. An empty replacement drops the character.
struct Replacement {
  // The replacement is plain ASCII, which has the same codes in the PC set, so it goes into PC
  // text without another lookup. It may be longer than the character it replaces.
  char32_t from;
  const char* to;
};
// clang-format off
constexpr Replacement kReplacements[] = {
    {0x2000, " "},   {0x2001, " "},   {0x2002, " "},   {0x2003, " "},
    {0x2004, " "},   {0x2005, " "},   {0x2006, " "},   {0x2007, " "},   {0x2008, " "},
    {0x2009, " "},   {0x200A, " "},   {0x202F, " "},   {0x205F, " "},   {0x3000, " "},
    {0x00AD, ""},    {0x200B, ""},    {0x200C, ""},    {0x200D, ""},    {0x2060, ""},
    {0xFEFF, ""},    {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},
    {0x2032, "'"},   {0x00B4, "'"},   {0x02BC, "'"},   {0x201C, "\""},  {0x201D, "\""},
    {0x201E, "\""},  {0x201F, "\""},  {0x2033, "\""},  {0x2010, "-"},   {0x2011, "-"},
    {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},   {0x2212, "-"},
    {0x2026, "..."}, {0x00D7, "x"},   {0x00A9, "(C)"}, {0x00AE, "(R)"}, {0x2122, "TM"},
    {0x00D0, "D"},   {0x00F0, "d"},   {0x00D8, "O"},   {0x00F8, "o"},   {0x00DE, "Th"},
    {0x00FE, "th"},  {0x0110, "D"},   {0x0111, "d"},   {0x0126, "H"},   {0x0127, "h"},
    {0x0131, "i"},   {0x0132, "IJ"},  {0x0133, "ij"},  {0x013F, "L"},   {0x0140, "l"},
    {0x0141, "L"},   {0x0142, "l"},   {0x0152, "OE"},  {0x0153, "oe"},  {0x0166, "T"},
    {0x0167, "t"},   {0x017F, "s"},
};
// clang-format on

// The canonical decompositions of the accented letters of Latin-1 and Latin Extended-A: the
// letter and its one combining accent.
struct Decomposition {
  // Read in both directions: PcFor goes from the composed letter to its base, PcFromUtf8 from base
  // and mark to the composed letter. Each pair of base and mark should therefore appear once, as a
  // search stops at the first match.
  char32_t composed;
  char base;
  char32_t mark;
};
// clang-format off
constexpr Decomposition kDecompositions[] = {
    {0x00C0, 'A', 0x0300}, {0x00C1, 'A', 0x0301}, {0x00C2, 'A', 0x0302}, {0x00C3, 'A', 0x0303}, {0x00C4, 'A', 0x0308},
    {0x00C5, 'A', 0x030A}, {0x00C7, 'C', 0x0327}, {0x00C8, 'E', 0x0300}, {0x00C9, 'E', 0x0301}, {0x00CA, 'E', 0x0302},
    {0x00CB, 'E', 0x0308}, {0x00CC, 'I', 0x0300}, {0x00CD, 'I', 0x0301}, {0x00CE, 'I', 0x0302}, {0x00CF, 'I', 0x0308},
    {0x00D1, 'N', 0x0303}, {0x00D2, 'O', 0x0300}, {0x00D3, 'O', 0x0301}, {0x00D4, 'O', 0x0302}, {0x00D5, 'O', 0x0303},
    {0x00D6, 'O', 0x0308}, {0x00D9, 'U', 0x0300}, {0x00DA, 'U', 0x0301}, {0x00DB, 'U', 0x0302}, {0x00DC, 'U', 0x0308},
    {0x00DD, 'Y', 0x0301}, {0x00E0, 'a', 0x0300}, {0x00E1, 'a', 0x0301}, {0x00E2, 'a', 0x0302}, {0x00E3, 'a', 0x0303},
    {0x00E4, 'a', 0x0308}, {0x00E5, 'a', 0x030A}, {0x00E7, 'c', 0x0327}, {0x00E8, 'e', 0x0300}, {0x00E9, 'e', 0x0301},
    {0x00EA, 'e', 0x0302}, {0x00EB, 'e', 0x0308}, {0x00EC, 'i', 0x0300}, {0x00ED, 'i', 0x0301}, {0x00EE, 'i', 0x0302},
    {0x00EF, 'i', 0x0308}, {0x00F1, 'n', 0x0303}, {0x00F2, 'o', 0x0300}, {0x00F3, 'o', 0x0301}, {0x00F4, 'o', 0x0302},
    {0x00F5, 'o', 0x0303}, {0x00F6, 'o', 0x0308}, {0x00F9, 'u', 0x0300}, {0x00FA, 'u', 0x0301}, {0x00FB, 'u', 0x0302},
    {0x00FC, 'u', 0x0308}, {0x00FD, 'y', 0x0301}, {0x00FF, 'y', 0x0308}, {0x0100, 'A', 0x0304}, {0x0101, 'a', 0x0304},
    {0x0102, 'A', 0x0306}, {0x0103, 'a', 0x0306}, {0x0104, 'A', 0x0328}, {0x0105, 'a', 0x0328}, {0x0106, 'C', 0x0301},
    {0x0107, 'c', 0x0301}, {0x0108, 'C', 0x0302}, {0x0109, 'c', 0x0302}, {0x010A, 'C', 0x0307}, {0x010B, 'c', 0x0307},
    {0x010C, 'C', 0x030C}, {0x010D, 'c', 0x030C}, {0x010E, 'D', 0x030C}, {0x010F, 'd', 0x030C}, {0x0112, 'E', 0x0304},
    {0x0113, 'e', 0x0304}, {0x0114, 'E', 0x0306}, {0x0115, 'e', 0x0306}, {0x0116, 'E', 0x0307}, {0x0117, 'e', 0x0307},
    {0x0118, 'E', 0x0328}, {0x0119, 'e', 0x0328}, {0x011A, 'E', 0x030C}, {0x011B, 'e', 0x030C}, {0x011C, 'G', 0x0302},
    {0x011D, 'g', 0x0302}, {0x011E, 'G', 0x0306}, {0x011F, 'g', 0x0306}, {0x0120, 'G', 0x0307}, {0x0121, 'g', 0x0307},
    {0x0122, 'G', 0x0327}, {0x0123, 'g', 0x0327}, {0x0124, 'H', 0x0302}, {0x0125, 'h', 0x0302}, {0x0128, 'I', 0x0303},
    {0x0129, 'i', 0x0303}, {0x012A, 'I', 0x0304}, {0x012B, 'i', 0x0304}, {0x012C, 'I', 0x0306}, {0x012D, 'i', 0x0306},
    {0x012E, 'I', 0x0328}, {0x012F, 'i', 0x0328}, {0x0130, 'I', 0x0307}, {0x0134, 'J', 0x0302}, {0x0135, 'j', 0x0302},
    {0x0136, 'K', 0x0327}, {0x0137, 'k', 0x0327}, {0x0139, 'L', 0x0301}, {0x013A, 'l', 0x0301}, {0x013B, 'L', 0x0327},
    {0x013C, 'l', 0x0327}, {0x013D, 'L', 0x030C}, {0x013E, 'l', 0x030C}, {0x0143, 'N', 0x0301}, {0x0144, 'n', 0x0301},
    {0x0145, 'N', 0x0327}, {0x0146, 'n', 0x0327}, {0x0147, 'N', 0x030C}, {0x0148, 'n', 0x030C}, {0x014C, 'O', 0x0304},
    {0x014D, 'o', 0x0304}, {0x014E, 'O', 0x0306}, {0x014F, 'o', 0x0306}, {0x0150, 'O', 0x030B}, {0x0151, 'o', 0x030B},
    {0x0154, 'R', 0x0301}, {0x0155, 'r', 0x0301}, {0x0156, 'R', 0x0327}, {0x0157, 'r', 0x0327}, {0x0158, 'R', 0x030C},
    {0x0159, 'r', 0x030C}, {0x015A, 'S', 0x0301}, {0x015B, 's', 0x0301}, {0x015C, 'S', 0x0302}, {0x015D, 's', 0x0302},
    {0x015E, 'S', 0x0327}, {0x015F, 's', 0x0327}, {0x0160, 'S', 0x030C}, {0x0161, 's', 0x030C}, {0x0162, 'T', 0x0327},
    {0x0163, 't', 0x0327}, {0x0164, 'T', 0x030C}, {0x0165, 't', 0x030C}, {0x0168, 'U', 0x0303}, {0x0169, 'u', 0x0303},
    {0x016A, 'U', 0x0304}, {0x016B, 'u', 0x0304}, {0x016C, 'U', 0x0306}, {0x016D, 'u', 0x0306}, {0x016E, 'U', 0x030A},
    {0x016F, 'u', 0x030A}, {0x0170, 'U', 0x030B}, {0x0171, 'u', 0x030B}, {0x0172, 'U', 0x0328}, {0x0173, 'u', 0x0328},
    {0x0174, 'W', 0x0302}, {0x0175, 'w', 0x0302}, {0x0176, 'Y', 0x0302}, {0x0177, 'y', 0x0302}, {0x0178, 'Y', 0x0308},
    {0x0179, 'Z', 0x0301}, {0x017A, 'z', 0x0301}, {0x017B, 'Z', 0x0307}, {0x017C, 'z', 0x0307}, {0x017D, 'Z', 0x030C},
    {0x017E, 'z', 0x030C},
};
// clang-format on

bool IsMark(char32_t c) { return c >= kFirstMark && c <= kLastMark; }

// The first byte tells the length and each later byte carries six bits. U+00E9 becomes 0xC0 | 3
// and 0x80 | 0x29, that is C3 A9; U+2302 becomes E2 8C 82. The value is not checked here, so
// callers must pass a valid code point and no surrogate.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes strict UTF-8 (no overlong forms, no surrogates). On a bad sequence returns false with
// bad_byte the first byte of it and the characters before it in out.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out, std::uint8_t& bad_byte) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    int extra = 0;
    // The smallest value that needs this many bytes. The bytes C0 AF decode to 0x2F, which is
    // below 0x80 and fits in one byte, so they are refused as overlong.
    char32_t c = 0, min = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1Fu, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0Fu, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07u, min = 0x10000;
    } else {
      // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a character.
      bad_byte = lead;
      return false;
    }
    // The sum is the index of the last byte needed. It must be tested before the loop below reads
    // that far: in 5 bytes, a three-byte character starting at index 3 would need index 5.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {  // cut off at the end
      bad_byte = lead;
      return false;
    }
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
      // Continuation bytes have 10 as their top two bits. The byte reported is the lead of the
      // sequence, not the one that broke it.
      if ((b & 0xC0) != 0x80) {
        bad_byte = lead;
        return false;
      }
      // Makes room for six more bits: C3 A9 starts as 3, shifts to 0xC0 and ends as 0xE9.
      c = (c << 6) | (b & 0x3Fu);
    }
    // Well-formed bytes can still spell a value that is no character: F4 90 80 80 gives 0x110000,
    // just past the last code point, and surrogates have a meaning only in UTF-16.
    if (c < min || c > kLastCodePoint || (c >= 0xD800 && c <= 0xDFFF)) {
      bad_byte = lead;
      return false;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// Names a character for a message. Control codes are given by number alone, since writing them out
// would put the raw code into the message.
std::string Describe(char32_t c) {
  // The longest result is "U+10FFFF", 8 characters and the terminating zero.
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (c < kFirstPrintable || (c >= 0x7F && c <= 0x9F))
    return std::string("the control code ") + code;
  std::string glyph;
  AppendUtf8(glyph, c);
  return "\"" + glyph + "\" (" + code + ")";
}

// The PC codes for one character, or nullopt when the PC set has no way to write it.
std::optional<std::string> PcFor(char32_t c) {
  // Printable ASCII has the same codes in both sets. The order of the steps from here on decides
  // how a character is written, as the first one that knows it wins.
  if (c >= kFirstPrintable && c <= kLastAscii) return std::string(1, static_cast<char>(c));
  if (c == kTab) return std::string(" ");
  const auto replaced = std::find_if(std::begin(kReplacements), std::end(kReplacements),
                                     [c](const Replacement& r) { return r.from == c; });
  // An empty replacement returns an empty string, which is not the same as nullopt: the caller
  // adds nothing and carries on.
  if (replaced != std::end(kReplacements)) return std::string(replaced->to);
  // Compared with the table's own glyph for code 127, the one Utf8FromPc writes, so the code
  // survives the way out and back in.
  if (c == static_cast<char32_t>(platform::cp437::ToUnicode(kPcHouse))) {
    return std::string(1, static_cast<char>(kPcHouse));
  }
  // The bound protects the cast: where wchar_t has 16 bits, U+100E9 would be cut to U+00E9 and be
  // taken for another character.
  if (c > kLastAscii && c <= 0xFFFF) {
    if (auto code = platform::cp437::FromUnicode(static_cast<wchar_t>(c))) {
      return std::string(1, static_cast<char>(*code));
    }
  }
  // Comes after the code page lookup, so a letter the PC has with its accent keeps it. é is found
  // above as 0x82, while ã gets this far and becomes a plain a.
  const auto decomposed = std::find_if(std::begin(kDecompositions), std::end(kDecompositions),
                                       [c](const Decomposition& d) { return d.composed == c; });
  if (decomposed != std::end(kDecompositions)) return std::string(1, decomposed->base);
  return std::nullopt;
}

// UTF-16 after its byte order mark to UTF-8.
std::optional<std::string> Utf8FromUtf16(std::string_view bytes, bool big_endian,
                                         std::string& error) {
  // An even size lets the loop below read two bytes at each step without a further check.
  if (bytes.size() % 2 != 0) {
    error = "UTF-16 text cut off: an odd number of bytes";
    return std::nullopt;
  }
  // Reads the two bytes at i in the file's byte order: E9 00 in little endian is 0x00E9.
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<std::uint8_t>(bytes[i]), b = static_cast<std::uint8_t>(bytes[i + 1]);
    return static_cast<char32_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  };
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= kFirstSurrogate && c <= kLastSurrogate) {
      // With no unit left the second half is taken as 0, which fails the range test below, so a
      // text that ends in the middle of a pair is reported as a lone surrogate.
      const char32_t low = i + 3 < bytes.size() ? unit(i + 2) : 0;
      // A low surrogate in first place is just as wrong as a high one with no low one after it.
      if (c >= kFirstLowSurrogate || low < kFirstLowSurrogate || low > kLastSurrogate) {
        error = "not UTF-16 text: a lone surrogate at byte " + std::to_string(i);
        return std::nullopt;
      }
      // Each half carries ten bits above 0x10000. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      c = 0x10000 + ((c - kFirstSurrogate) << 10) + (low - kFirstLowSurrogate);
      // A pair takes four bytes; the loop itself steps over the other two.
      i += 2;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

std::optional<std::string> SheetText(std::string_view bytes, std::string& error) {
  // The byte order mark stays, as U+FEFF in UTF-8, for the CSV reader to skip with any others.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    // A first byte of FE means that the high byte comes first. The mark is passed along with the
    // text, so byte positions in errors count from the start of the file.
    return Utf8FromUtf16(bytes, bytes[0] == '\xFE', error);
  }
  // This also stops UTF-16 saved without a byte order mark, as its ASCII characters each contain a
  // zero byte.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    error = "binary data (a zero byte at offset " + std::to_string(nul) +
            "), not CSV text; save the sheet as CSV or as Unicode text";
    return std::nullopt;
  }
  // The bytes are not checked as UTF-8 here. PcFromUtf8 does that for each text it is given, which
  // lets the import name the cell with the bad byte.
  return std::string(bytes);
}

// Stops at the first character it cannot write and returns no partial text. The fault's position
// counts characters of the input, which can differ from the place in the PC text because one
// character may give several codes or none.
std::optional<std::string> PcFromUtf8(std::string_view utf8, CharsetFault& fault) {
  std::vector<char32_t> chars;
  std::uint8_t bad = 0;
  if (!DecodeUtf8(utf8, chars, bad)) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(bad));
    // On failure the list holds the good characters before the bad sequence, so its size plus one
    // is the number of the bad one.
    fault = {chars.size() + 1,
             std::string("is not UTF-8 text (byte ") + byte + "); save the sheet as CSV in UTF-8"};
    return std::nullopt;
  }
  std::string pc;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    // Reached only at the very start of the text, because accents after any other character are
    // skipped along with it further down.
    if (IsMark(c)) {
      fault = {i + 1, "has an accent " + Describe(c) + " with no letter before it"};
      return std::nullopt;
    }
    // A letter and combining accents: the accented letter the first accent makes, if any; the
    // accents after it cannot be written and go.
    if (i + 1 < chars.size() && IsMark(chars[i + 1])) {
      const char32_t mark = chars[i + 1];
      // An e followed by U+0301 is found as é and so ends up as PC code 0x82. An x with the same
      // accent has no entry: it stays x and the accent is dropped.
      const auto composed =
          std::find_if(std::begin(kDecompositions), std::end(kDecompositions),
                       [c, mark](const Decomposition& d) {
                         return static_cast<char32_t>(d.base) == c && d.mark == mark;
                       });
      if (composed != std::end(kDecompositions)) c = composed->composed;
      while (i + 1 < chars.size() && IsMark(chars[i + 1])) ++i;
    }
    // Checked ahead of PcFor, which would refuse a line break as well, but then the message would
    // speak of a control code.
    if (c == '\r' || c == '\n') {
      fault = {i + 1, "has a line break, which this field cannot hold"};
      return std::nullopt;
    }
    const std::optional<std::string> codes = PcFor(c);
    if (!codes) {
      fault = {i + 1, "has " + Describe(c) + ", which the PC character set cannot show"};
      return std::nullopt;
    }
    // May add no code at all, or up to three, as with "…".
    pc += *codes;
  }
  return pc;
}

// Gives back text that PcFromUtf8 can read, stopping at the first code that is refused. Faults
// count from 1, and here one code is one character.
std::optional<std::string> Utf8FromPc(std::string_view pc, CharsetFault& fault) {
  std::string out;
  for (std::size_t i = 0; i < pc.size(); ++i) {
    // Plain char may be signed; without the cast, codes from 128 up could be negative and fall
    // under the control code test below.
    const auto code = static_cast<std::uint8_t>(pc[i]);
    if (code < kFirstPrintable) {
      fault = {i + 1, "has the control code " + std::to_string(code) +
                          ", which no key of the editor types"};
      return std::nullopt;
    }
    if (code <= kLastAscii) {
      out += static_cast<char>(code);
    } else {
      // Takes code 127 and everything above it through the table: 0x82 becomes é, two bytes in
      // UTF-8.
      AppendUtf8(out, static_cast<char32_t>(platform::cp437::ToUnicode(code)));
    }
  }
  return out;
}

// Unlike Utf8FromPc it has no way to fail, so it can show any stored text, even one the export
// refuses.
std::string Utf8ForDisplay(std::string_view pc) {
  std::string out;
  for (char c : pc) {
    const auto code = static_cast<std::uint8_t>(c);
    // ASCII stands for itself; codes below 32 and from 127 up take their glyph from the table, so
    // no raw control code reaches the terminal from them.
    AppendUtf8(out, code >= kFirstPrintable && code <= kLastAscii
                        ? static_cast<char32_t>(code)
                        : static_cast<char32_t>(platform::cp437::ToUnicode(code)));
  }
  return out;
}

}  // namespace quiztool
