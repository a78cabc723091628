#include "platform/headless/key_script.h"

#include <map>
#include <streambuf>

#include "platform/keyboard.h"
#include "platform/typed_text.h"
#include "platform/utf8.h"

namespace platform {
namespace {

// Longer than any key name or <wait 100000000>: a < with no > within this many characters
// opens no name at all, and the reader never holds more of a bad script than this.
constexpr std::size_t kLongestTag = 32;
constexpr int kLargestCode = 255;                 // key codes and scan codes are bytes
constexpr std::string_view kCloseName = "Close";  // the window's close button

constexpr DosKey Ext(std::uint8_t scan) { return {true, scan}; }

const std::map<std::string_view, DosKey>& KeyNames() {
  static const std::map<std::string_view, DosKey> kNames = {
      {"Enter", {false, key::kEnter}},
      {"Esc", {false, key::kEsc}},
      {"Tab", {false, key::kTab}},
      {"Backspace", {false, key::kBackspace}},
      {"Space", {false, key::kSpace}},
      {"Ctrl+C", {false, key::kCtrlC}},
      {"lt", {false, '<'}},
      {"gt", {false, '>'}},
      {"Up", Ext(scan::kUp)},
      {"Down", Ext(scan::kDown)},
      {"Left", Ext(scan::kLeft)},
      {"Right", Ext(scan::kRight)},
      {"Home", Ext(scan::kHome)},
      {"End", Ext(scan::kEnd)},
      {"PgUp", Ext(scan::kPgUp)},
      {"PgDn", Ext(scan::kPgDn)},
      {"Ins", Ext(scan::kIns)},
      {"Del", Ext(scan::kDel)},
      {"Shift+Tab", Ext(scan::kShiftTab)},
      {"Ctrl+Home", Ext(scan::kCtrlHome)},
      {"Ctrl+End", Ext(scan::kCtrlEnd)},
      {"Alt+S", Ext(scan::kAltS)},
      {"F10", Ext(scan::kF10)},
  };
  return kNames;
}

std::optional<DosKey> NamedKey(std::string_view name) {
  if (auto it = KeyNames().find(name); it != KeyNames().end()) return it->second;
  if (name.size() == 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
    return Ext(static_cast<std::uint8_t>(scan::kF1 + (name[1] - '1')));
  }
  return std::nullopt;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// How a key name is spelt when `name` differs from it only in letter case (<close>, <ENTER>), or
// empty.
std::string KnownSpelling(std::string_view name) {
  if (SameIgnoringCase(name, kCloseName)) return std::string(kCloseName);
  for (const auto& [known, named] : KeyNames()) {
    if (SameIgnoringCase(name, known)) return std::string(known);
  }
  if (name.size() == 2 && (name[0] == 'f') && name[1] >= '1' && name[1] <= '9') {
    return std::string{'F', name[1]};
  }
  return {};
}

// The number of "<word N>": nothing when the body is not that word; -1 when N is no whole
// number, -2 when it is one but larger than `max`.
std::optional<std::int64_t> NumberAfter(std::string_view body, std::string_view word,
                                        std::int64_t max) {
  if (body.substr(0, word.size()) != word) return std::nullopt;
  if (body.size() == word.size()) return -1;  // "<wait>"
  if (body[word.size()] != ' ') return std::nullopt;
  const std::string_view digits = body.substr(word.size() + 1);
  if (digits.empty()) return -1;
  std::int64_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    if (n > max) return -2;  // also stops before the number could overflow
  }
  return n;
}

// Reads a string in place, for parsing a whole script held in memory.
class ViewBuffer final : public std::streambuf {
 public:
  explicit ViewBuffer(std::string_view text) {
    char* begin = const_cast<char*>(text.data());  // only ever read
    setg(begin, begin, begin + text.size());
  }
};

}  // namespace

std::string QuotedForMessage(std::string_view text, std::size_t keep) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < keep; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= ' ' && c < 127) {  // printable ASCII
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (text.size() > keep) out += "...";
  return out + "\"";
}

int KeyScriptReader::Get() {
  if (!stray_.empty()) {
    const auto c = static_cast<unsigned char>(stray_.front());
    stray_.erase(0, 1);
    return c;  // counted when it was read
  }
  const int c = in_.rdbuf() ? in_.rdbuf()->sbumpc() : std::char_traits<char>::eof();
  if (c == std::char_traits<char>::eof()) return -1;
  ++offset_;
  return c;
}

std::optional<ScriptedKey> KeyScriptReader::Fail(std::string message) {
  error_ = std::move(message);
  return std::nullopt;
}

std::optional<ScriptedKey> KeyScriptReader::Next() {
  if (failed()) return std::nullopt;
  for (;;) {
    const std::uint64_t at = offset_;
    const int c = Get();
    if (c < 0) return std::nullopt;
    if (c == '\r' || c == '\n') continue;
    if (c != '<') return Typed(Character(c));
    if (auto key = Tag(at)) return key;
    if (failed()) return std::nullopt;
  }
}

// A character typed as text: ASCII as its byte, a UTF-8 character as typing it on a keyboard
// would give (its PC code, or the key typing fields refuse). A byte that makes no UTF-8 character
// types its own code, as in scripts written in the PC character set.
DosKey KeyScriptReader::Character(int lead) {
  const DosKey raw{false, static_cast<std::uint8_t>(lead)};
  if (lead < 0x80) return raw;
  // The lead byte says how many bytes the character has; only those that can belong to it are
  // taken, so a broken character never swallows the key after it.
  std::size_t length = 1;
  if ((lead & 0xE0) == 0xC0) length = 2;
  if ((lead & 0xF0) == 0xE0) length = 3;
  if ((lead & 0xF8) == 0xF0) length = 4;
  std::string bytes(1, static_cast<char>(lead));
  while (bytes.size() < length && in_.rdbuf()) {
    const int next = in_.rdbuf()->sgetc();
    if (next == std::char_traits<char>::eof() || (next & 0xC0) != 0x80) break;
    bytes.push_back(static_cast<char>(Get()));
  }
  std::size_t at = 0;
  const std::optional<char32_t> c = NextUtf8Character(bytes, at);
  if (!c) {
    stray_ = bytes.substr(1);
    return raw;
  }
  return KeyForCharacter(*c).value_or(DosKey{true, scan::kNoPcCharacter});
}

ScriptedKey KeyScriptReader::Typed(DosKey key) {
  ScriptedKey typed{key, static_cast<int>(pending_wait_), pending_ahead_};
  pending_wait_ = 0;
  pending_ahead_ = false;
  return typed;
}

// After a "<" at offset `at`: a key, or nothing for <wait N> and <ahead> (or an error).
std::optional<ScriptedKey> KeyScriptReader::Tag(std::uint64_t at) {
  const auto where = [at] { return " at offset " + std::to_string(at); };
  std::string body;
  for (;;) {
    const int c = Get();
    if (c < 0) {
      return Fail("unclosed " + QuotedForMessage("<" + body) + where() +
                  " (the character < is written <lt>)");
    }
    if (c == '>') break;
    body.push_back(static_cast<char>(c));
    if (body.size() > kLongestTag) {
      return Fail("unknown key " + QuotedForMessage("<" + body) + where() +
                  " (the character < is written <lt>)");
    }
  }
  const auto token = [&body] { return QuotedForMessage("<" + body + ">"); };
  const bool close = body == kCloseName;
  std::optional<DosKey> typed = close ? Ext(scan::kCloseRequest) : NamedKey(body);
  if (!typed) {
    for (const char* word : {"code", "ext"}) {
      const auto n = NumberAfter(body, word, kLargestCode);
      if (!n) continue;
      if (*n < 0)
        return Fail(token() + where() + ": the key code must be a whole number from 0 to 255");
      typed = DosKey{word == std::string_view("ext"), static_cast<std::uint8_t>(*n)};
    }
  }
  if (typed) {
    ScriptedKey key = Typed(*typed);
    key.close = close;
    return key;
  }
  if (const auto n = NumberAfter(body, "wait", kMaxScriptWaitMs)) {
    if (*n == -1) {
      return Fail(token() + where() + ": the wait must be a whole number of ms from 0 to " +
                  std::to_string(kMaxScriptWaitMs));
    }
    if (*n == -2) {
      return Fail(token() + where() + ": the wait is longer than the longest, " +
                  std::to_string(kMaxScriptWaitMs) + " ms");
    }
    pending_wait_ += *n;
    if (pending_wait_ > kMaxScriptWaitMs) {
      return Fail(token() + where() +
                  ": the waits in a row add up to more than the longest wait, " +
                  std::to_string(kMaxScriptWaitMs) + " ms");
    }
    return std::nullopt;
  }
  if (body == "ahead") {
    pending_ahead_ = true;
    return std::nullopt;
  }
  if (const std::string known = KnownSpelling(body); !known.empty()) {
    return Fail("unknown key " + token() + where() + " (the key is written <" + known + ">)");
  }
  return Fail("unknown key " + token() + where());
}

std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view text, std::string& error) {
  ViewBuffer buffer(text);
  std::istream in(&buffer);
  KeyScriptReader reader(in);
  std::vector<ScriptedKey> keys;
  while (auto key = reader.Next()) keys.push_back(std::move(*key));
  if (reader.failed()) {
    error = reader.error();
    return std::nullopt;
  }
  return keys;
}

}  // namespace platform
