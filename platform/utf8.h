// UTF-8, the host's text encoding, one character at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The character of UTF-8 text at `at`, which moves past it; nothing for a byte that starts no
// whole, shortest-form character (at then moves past that byte alone) or at the end.
std::optional<char32_t> NextUtf8Character(std::string_view text, std::size_t& at);

// Appends the character in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace platform
