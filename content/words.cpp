/*
 * Finds, counts and cuts out words, with BeginsWord as the one test of where a word starts.
 * WordStart walks the text with that test, and WordRange calls it twice to turn word numbers into
 * cut points. Indices inside count from 0, while returned positions count from 1, which leaves 0
 * free to mean "no such word".
 */
#include "content/words.h"

#include <cstddef>

namespace content {
namespace {

constexpr char kBlank = ' ';

bool BeginsWord(std::string_view text, std::size_t i, std::size_t from) {
  // The i == from test comes first, so text[i - 1] is not read at index 0.
  return text[i] != kBlank && (i == from || text[i - 1] == kBlank);
}

}  // namespace

bool AllBlanks(std::string_view text) {
  return text.find_first_not_of(kBlank) == std::string_view::npos;
}

std::string Strip(std::string_view text, char mode, char ch) {
  const bool left = mode == 'L' || mode == 'l' || mode == 'B' || mode == 'b';
  const bool right = mode == 'R' || mode == 'r' || mode == 'B' || mode == 'b';
  if (mode == 'A' || mode == 'a') {
    std::string rest;
    for (char c : text) {
      if (c != ch) rest.push_back(c);
    }
    return rest;
  }
  std::size_t begin = 0;
  std::size_t end = text.size();
  if (left) {
    while (begin < end && text[begin] == ch) ++begin;
  }
  if (right) {
    while (end > begin && text[end - 1] == ch) --end;
  }
  return std::string(text.substr(begin, end - begin));
}

int WordCount(std::string_view text) {
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (BeginsWord(text, i, 0)) ++n;
  }
  return n;
}

int WordStart(int start, int n, std::string_view text) {
  if (start < 1) start = 1;
  if (text.empty() || n < 1 || static_cast<std::size_t>(start) > text.size()) return 0;
  const std::size_t from = static_cast<std::size_t>(start - 1);
  for (std::size_t i = from; i < text.size(); ++i) {
    // With "ab cd" and start 2, the 'b' counts as word 1, so n = 2 stops at index 3 and gives 4.
    if (BeginsWord(text, i, from) && --n == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

int WordStartFrom1(int n, std::string_view text) { return WordStart(1, n, text); }

std::string WordRange(int first, int count, std::string_view text) {
  const int begin = WordStartFrom1(first, text);
  if (begin == 0) return {};
  // No text has more words than characters, so a larger count reaches the end all the same.
  const int words = static_cast<int>(text.size());
  count = count < 1 ? 1 : (count > words ? words : count);
  const int next = WordStartFrom1(first + count, text);
  std::size_t end = text.size();  // one past the last character taken
  if (next != 0) {
    // For words 1 to 1 of "ab  cd", next is 5 and end starts at 4, then backs over two blanks to
    // 2. The loop needs no lower bound because a word always precedes next.
    end = static_cast<std::size_t>(next - 1);
    while (text[end - 1] == kBlank) --end;
  }
  const std::size_t from = static_cast<std::size_t>(begin - 1);
  return std::string(text.substr(from, end - from));
}

}  // namespace content
