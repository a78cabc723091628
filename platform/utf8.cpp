#include "platform/utf8.h"

namespace platform {
namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[at]);
  ++at;
  if (lead < 0x80) return lead;
  // The lead byte says how many continuation bytes follow and holds the character's top bits.
  int more = 0;
  char32_t smallest = 0;  // the first character that needs that many bytes
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    smallest = 0x10000;
  } else {
    return std::nullopt;  // a continuation byte without a lead, or no UTF-8 byte at all
  }
  char32_t c = lead & (0x3F >> more);
  if (text.size() - at < static_cast<std::size_t>(more)) return std::nullopt;
  for (int i = 0; i < more; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if (!IsContinuation(byte)) return std::nullopt;
    c = (c << 6) | (byte & 0x3F);
  }
  if (c < smallest || c > kLastCharacter || (c >= kFirstSurrogate && c <= kLastSurrogate)) {
    return std::nullopt;
  }
  at += static_cast<std::size_t>(more);
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  const auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(b)); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

}  // namespace platform
