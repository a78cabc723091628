/*
 * Converts a question text to and from the box's edit buffer and wraps the buffer's words again
 * after an edit. Reflow splits the text into words, places them line by line into a new string and
 * then finds the cursor again from the word it belonged to.
 */
#include "editor/reflow.h"

#include <cstddef>
#include <vector>

#include "editor/words.h"

namespace editor {
namespace {

constexpr char kBlank = ' ';

struct Word {
  std::size_t start;  // 0-based, in the stripped text
  std::size_t length;
};

std::vector<Word> SplitWords(const std::string& text) {
  std::vector<Word> words;
  const int n = WordCount(text);
  for (int i = 1; i <= n; ++i) {
    const std::size_t start = static_cast<std::size_t>(WordStartFrom1(i, text) - 1);
    std::size_t end = start;
    while (end < text.size() && text[end] != kBlank) ++end;
    words.push_back({start, end - start});
  }
  return words;
}

}  // namespace

// A text of 40 characters gives 30 and a separator, then 10 and 21 blanks, then 31 blanks. Text
// beyond 90 characters is dropped.
std::string MakeEditBuffer(const std::string& question) {
  std::string buffer;
  for (int k = 0; k < kBoxLines; ++k) {
    const std::size_t from = static_cast<std::size_t>(k * kLineColumns);
    std::string piece = from < question.size() ? question.substr(from, kLineColumns) : std::string();
    piece.resize(kLineSpan, kBlank);
    buffer += piece;
  }
  return buffer;
}

std::string QuestionFromEditBuffer(const std::string& buffer) {
  if (AllBlanks(buffer)) return {};
  std::string question;
  for (int k = 0; k < kBoxLines; ++k) {
    question += buffer.substr(static_cast<std::size_t>(k * kLineSpan), kLineColumns);
  }
  return question;
}

void Reflow(std::string& buffer, int& p) {
  const std::string text = AllBlanks(buffer) ? buffer : Strip(buffer, 'B', kBlank);
  const std::vector<Word> words = SplitWords(text);
  const std::size_t n = words.size();

  // The cursor keeps its distance from the start of the last word that begins before it.
  std::size_t k = 0;
  while (k < n && words[k].start < static_cast<std::size_t>(p)) ++k;
  // A cursor right at a word's start belongs to the word before. With words at 0 and 6 and p = 10,
  // d is 4; if the second word moves to 31, the cursor goes to 35.
  const int d = k == 0 ? p : p - static_cast<int>(words[k - 1].start);

  std::string t;
  std::vector<std::size_t> placed;  // where each wrapped word starts in t
  std::size_t i = 0;
  int line = 1;
  if (n != 1) {
    while (i < n && line <= kBoxLines) {
      // The blank after each word counts. With 26 characters placed, a word of 5 would reach 31,
      // over the limit of 30, so it starts the second line at 31.
      if (t.size() + words[i].length <= static_cast<std::size_t>(kLineColumns * line)) {
        placed.push_back(t.size());
        t.append(text, words[i].start, words[i].length);
        t.push_back(kBlank);
        ++i;
      } else {
        // The last line is not filled up, so the remaining text follows directly behind the last
        // placed word.
        if (line < kBoxLines) t.resize(static_cast<std::size_t>(kLineSpan * line), kBlank);
        ++line;
      }
    }
  }
  // What did not wrap follows as it stands, spacing and all.
  const std::size_t tail = t.size();
  if (t.size() < static_cast<std::size_t>(kEditBufferLength) && i < n) {
    t.append(text, words[i].start, std::string::npos);
  }

  if (k > 0) {
    const std::size_t w = k - 1;
    // A word that was not placed keeps its distance from the first such word, which starts at
    // tail.
    const std::size_t start = w < placed.size() ? placed[w] : tail + (words[w].start - words[i].start);
    p = static_cast<int>(start) + d;
  }
  t.resize(static_cast<std::size_t>(kEditBufferLength), kBlank);
  buffer = t;
  if (p > kLastCursor) p = kLastCursor;
}

}  // namespace editor
