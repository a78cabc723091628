// Word utilities over texts: blanks (code 32) separate words. Positions count from 1, as the
// word wrap (content/reflow.h) counts them.
#pragma once

#include <string>
#include <string_view>

namespace content {

// True when every character is a blank; true for the empty text.
bool AllBlanks(std::string_view text);

// The text without `ch` at the left end (mode 'L'), the right end ('R'), both ends ('B') or
// anywhere ('A'); the mode letter is matched in either case, any other letter changes nothing.
std::string Strip(std::string_view text, char mode, char ch);

// The number of words, runs of non-blank characters.
int WordCount(std::string_view text);

// The position of the first character of the n-th word counted from position `start`, where a
// non-blank character at `start` itself begins a word (even inside a word). 0 when the text is
// empty, n < 1, start lies beyond the end or fewer than n words begin at or after it. A start
// below 1 counts from 1.
int WordStart(int start, int n, std::string_view text);
int WordStartFrom1(int n, std::string_view text);

// From the first character of word `first` to the last character of word first + count - 1;
// when the text has no word first + count, to the end of the text, trailing blanks included.
// Empty when the text has fewer than `first` words. A count below 1 counts as 1.
std::string WordRange(int first, int count, std::string_view text);

}  // namespace content
