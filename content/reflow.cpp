#include "content/reflow.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "content/words.h"

namespace content {
namespace {

constexpr char kBlank = ' ';
constexpr std::size_t kBufferLength = kEditBufferLength;
constexpr std::size_t kColumns = kLineColumns;
constexpr std::size_t kSpan = kLineSpan;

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

std::size_t NonBlanks(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) n += c != kBlank;
  return n;
}

// The characters other than blanks that a laid-out text keeps in the three lines: what lies on
// a separator position or past the buffer is not stored.
std::size_t KeptNonBlanks(const std::string& t) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < t.size() && i < kBufferLength; ++i) {
    n += i % kSpan != kColumns && t[i] != kBlank;
  }
  return n;
}

// The cursor follows word k - 1 (the last that begins before it) at distance d from its start;
// k = 0 leaves it where it is.
struct CursorAnchor {
  std::size_t k;
  int d;
};

// The wrap as the box has always done it: whole words, line L taking them up to 30 L characters
// from the start of the buffer; a single word, and the words that do not wrap in three lines,
// follow as they stand in the text. Gives the laid-out text, which may run past the buffer.
std::string WrapWholeWords(const std::string& text, const std::vector<Word>& words,
                           CursorAnchor anchor, int& p) {
  const std::size_t n = words.size();
  std::string t;
  std::vector<std::size_t> placed;  // where each wrapped word starts in t
  std::size_t i = 0;
  int line = 1;
  if (n != 1) {
    while (i < n && line <= kBoxLines) {
      if (t.size() + words[i].length <= kColumns * static_cast<std::size_t>(line)) {
        placed.push_back(t.size());
        t.append(text, words[i].start, words[i].length);
        t.push_back(kBlank);
        ++i;
      } else {
        if (line < kBoxLines) t.resize(kSpan * static_cast<std::size_t>(line), kBlank);
        ++line;
      }
    }
  }
  // What did not wrap follows as it stands, spacing and all.
  const std::size_t tail = t.size();
  if (t.size() < kBufferLength && i < n) t.append(text, words[i].start, std::string::npos);

  if (anchor.k > 0) {
    const std::size_t w = anchor.k - 1;
    const std::size_t start =
        w < placed.size() ? placed[w] : tail + (words[w].start - words[i].start);
    p = static_cast<int>(start) + anchor.d;
  }
  return t;
}

// Every line filled up to its last column, and a word too long for a whole line split at the
// end of the line it starts on and carried on at the start of the next. False when the words do
// not fit in the three lines even so.
bool FillLines(const std::string& text, const std::vector<Word>& words, CursorAnchor anchor,
               std::string& t, int& p) {
  t.clear();
  for (std::size_t w = 0; w < words.size(); ++w) {
    const bool followed = w + 1 == anchor.k;
    const std::size_t d = static_cast<std::size_t>(anchor.d);
    std::size_t from = 0;  // the word's characters placed so far
    while (from < words[w].length) {
      const std::size_t line_end = t.size() / kSpan * kSpan + kColumns;  // this line's separator
      if (line_end >= kBufferLength) return false;
      const std::size_t room = line_end - t.size();
      const std::size_t rest = words[w].length - from;
      const bool last_line = line_end + 1 >= kBufferLength;
      std::size_t take = 0;
      if (rest <= room) {
        take = rest;
      } else if ((rest <= kColumns || room == 0) && !last_line) {
        t.resize(line_end + 1, kBlank);  // on to the next line
        continue;
      } else if (rest > kColumns && room > 0) {
        take = room;  // split at the end of the line
      } else {
        return false;
      }
      if (followed && d >= from && d < from + take) p = static_cast<int>(t.size() + (d - from));
      t.append(text, words[w].start + from, take);
      from += take;
    }
    if (followed && d >= words[w].length) p = static_cast<int>(t.size() + (d - words[w].length));
    t.push_back(kBlank);
  }
  return true;
}

}  // namespace

std::string MakeEditBuffer(const std::string& question) {
  std::string buffer;
  for (int k = 0; k < kBoxLines; ++k) {
    const std::size_t from = static_cast<std::size_t>(k * kLineColumns);
    std::string piece =
        from < question.size() ? question.substr(from, kLineColumns) : std::string();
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

bool Reflow(std::string& buffer, int& p) {
  const std::string text = AllBlanks(buffer) ? buffer : Strip(buffer, 'B', kBlank);
  const std::vector<Word> words = SplitWords(text);

  // The cursor keeps its distance from the start of the last word that begins before it.
  CursorAnchor anchor{0, p};
  while (anchor.k < words.size() && words[anchor.k].start < static_cast<std::size_t>(p)) ++anchor.k;
  if (anchor.k > 0) anchor.d = p - static_cast<int>(words[anchor.k - 1].start);

  int wrapped_p = p;
  std::string t = WrapWholeWords(text, words, anchor, wrapped_p);
  const std::size_t wanted = NonBlanks(text);
  bool whole = KeptNonBlanks(t) == wanted;
  if (whole) {
    p = wrapped_p;
  } else {
    // Rather than cut a character, the lines take what they can hold.
    std::string filled;
    int filled_p = p;
    if (FillLines(text, words, anchor, filled, filled_p) && KeptNonBlanks(filled) == wanted) {
      t = filled;
      p = filled_p;
      whole = true;
    } else {
      p = wrapped_p;
    }
  }
  t.resize(kBufferLength, kBlank);
  buffer = t;
  // Behind line 3's last character the cursor stands past the end, as it does behind the
  // others' on their separator positions; elsewhere it stops in the last column.
  if (p > kLastCursor) {
    p = buffer[static_cast<std::size_t>(kLastCursor)] != kBlank ? kEndCursor : kLastCursor;
  }
  return whole;
}

Typed TypeCharacter(std::string& buffer, int& p, char c, bool insert) {
  const bool on_separator = p == kFirstSeparator || p == kSecondSeparator || p == kEndCursor;
  if (p == kEndCursor && c == kBlank) return Typed::kRefused;
  const bool rewrap = insert || (on_separator && c != kBlank);
  if (!rewrap) {
    buffer[static_cast<std::size_t>(p)] = c;
    if (p < kEndCursor) ++p;
    return Typed::kOverwritten;
  }
  std::string edited = buffer;
  if (insert) {
    // One longer than the buffer: the reflow decides whether the last character still has room.
    edited.insert(static_cast<std::size_t>(p), 1, c);
  } else {
    edited[static_cast<std::size_t>(p)] = c;
  }
  int cursor = p + 1;  // behind the character, wherever the wrap takes it
  if (!Reflow(edited, cursor)) return Typed::kRefused;
  buffer = std::move(edited);
  p = cursor;
  return Typed::kRewrapped;
}

std::optional<std::string> TypedQuestion(std::string_view text) {
  const std::size_t end = text.find_last_not_of(kBlank) + 1;  // 0 for a text of blanks
  std::string buffer(kBufferLength, kBlank);
  int p = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (TypeCharacter(buffer, p, text[i], /*insert=*/false) == Typed::kRefused) {
      return std::nullopt;
    }
  }
  return QuestionFromEditBuffer(buffer);
}

}  // namespace content
