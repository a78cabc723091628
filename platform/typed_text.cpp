#include "platform/typed_text.h"

#include <cstdint>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/utf8.h"

namespace platform {
namespace {

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastAscii = 0x7E;
constexpr char32_t kNoBreakSpace = 0xA0;

}  // namespace

std::optional<DosKey> KeyForCharacter(char32_t c) {
  if (c < kFirstPrintable || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return std::nullopt;
  if (c <= kLastAscii) return DosKey{false, static_cast<std::uint8_t>(c)};
  // The PC's no-break space (255) shows nothing, and the programs' key waits take code 255 for
  // no key at all: typed, it is the blank it looks like.
  if (c == kNoBreakSpace) return DosKey{false, ' '};
  if (c <= 0xFFFF) {
    if (const auto code = cp437::FromUnicode(static_cast<wchar_t>(c))) return DosKey{false, *code};
  }
  return DosKey{true, scan::kNoPcCharacter};
}

std::vector<DosKey> KeysForText(std::string_view utf8) {
  std::vector<DosKey> keys;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8Character(utf8, at);
    if (!c) continue;
    if (const auto key = KeyForCharacter(*c)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace platform
