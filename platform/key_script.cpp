/*
 * Turns a key script into a list of keys, each held as bytes: one byte for a plain key, 0 and a
 * scan code for an extended one. ParseKeyScript walks the text once and tries what stands between
 * < and > as a key name, then as a numbered form, then as the ahead mark. Waits and ahead marks
 * collect until the next key takes them. The first error ends the parse without any keys.
 */
#include "platform/key_script.h"

#include <charconv>
#include <map>

#include "platform/keyboard.h"

namespace platform {
namespace {

std::optional<std::vector<std::uint8_t>> NamedKey(std::string_view name) {
  using V = std::vector<std::uint8_t>;
  static const std::map<std::string_view, V> kNames = {
      {"Enter", {key::kEnter}},
      {"Esc", {key::kEsc}},
      {"Tab", {key::kTab}},
      {"Backspace", {key::kBackspace}},
      {"Space", {key::kSpace}},
      {"Ctrl+C", {key::kCtrlC}},
      {"lt", {'<'}},
      {"gt", {'>'}},
      {"Up", {0, scan::kUp}},
      {"Down", {0, scan::kDown}},
      {"Left", {0, scan::kLeft}},
      {"Right", {0, scan::kRight}},
      {"Home", {0, scan::kHome}},
      {"End", {0, scan::kEnd}},
      {"PgUp", {0, scan::kPgUp}},
      {"PgDn", {0, scan::kPgDn}},
      {"Ins", {0, scan::kIns}},
      {"Del", {0, scan::kDel}},
      {"Shift+Tab", {0, scan::kShiftTab}},
      {"Ctrl+Home", {0, scan::kCtrlHome}},
      {"Ctrl+End", {0, scan::kCtrlEnd}},
      {"Alt+S", {0, scan::kAltS}},
  };
  if (auto it = kNames.find(name); it != kNames.end()) return it->second;
  // F1 to F10 are counted up from kF1, so F3 gives kF1 + 2. The number must fill the rest of the
  // name: F3x and F11 match nothing.
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 10) {
      return V{0, static_cast<std::uint8_t>(scan::kF1 + n - 1)};
    }
  }
  return std::nullopt;
}

// "<word N>" with N in 0..max.
std::optional<int> NumberAfter(std::string_view body, std::string_view word, int max) {
  if (body.size() <= word.size() + 1 || body.substr(0, word.size()) != word || body[word.size()] != ' ') {
    return std::nullopt;
  }
  const std::string_view digits = body.substr(word.size() + 1);
  int n = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // A number out of range counts as no match, so <code 256> falls through every form and is
  // reported as an unknown key.
  if (ec != std::errc() || p != digits.data() + digits.size() || n < 0 || n > max) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view text, std::string& error) {
  std::vector<ScriptedKey> keys;
  int pending_wait = 0;
  bool pending_ahead = false;
  auto add = [&](std::vector<std::uint8_t> codes) {
    keys.push_back(ScriptedKey{std::move(codes), pending_wait, pending_ahead});
    // Cleared so that the wait and the mark apply to one key only; those after the last key are
    // dropped.
    pending_wait = 0;
    pending_ahead = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') continue;
    if (c != '<') {
      add({static_cast<std::uint8_t>(c)});
      continue;
    }
    const std::size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) {
      error = "unclosed < at offset " + std::to_string(i);
      return std::nullopt;
    }
    const std::string_view body = text.substr(i + 1, close - i - 1);
    // The loop's own ++i then steps past the >.
    i = close;
    if (auto named = NamedKey(body)) {
      add(*named);
    } else if (auto code = NumberAfter(body, "code", 255)) {
      add({static_cast<std::uint8_t>(*code)});
    } else if (auto ext = NumberAfter(body, "ext", 255)) {
      add({0, static_cast<std::uint8_t>(*ext)});
    } else if (auto wait = NumberAfter(body, "wait", 100000000)) {
      // Waits in a row add up: <wait 100><wait 50>a types a after 150.
      pending_wait += *wait;
    } else if (body == "ahead") {
      pending_ahead = true;
    } else {
      error = "unknown key <" + std::string(body) + ">";
      return std::nullopt;
    }
  }
  return keys;
}

}  // namespace platform
