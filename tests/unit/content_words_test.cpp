// The word utilities of the word wrap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/words.h"

namespace {

using content::AllBlanks;
using content::Strip;
using content::WordCount;
using content::WordRange;
using content::WordStart;
using content::WordStartFrom1;

// Checks the word functions with one table: a row pairs a call with the text it must return. The
// call is wrapped in a lambda, so functions that give a string, a number or a flag share one
// column of expected text. The loop at the end of the test runs the rows and compares. Positions
// count from 1, and 0 means that no such word was found.
struct WordCase {
  const char* name;
  std::function<std::string()> call;  // numbers and flags as their decimal text
  std::string expected;
};

// A flag passed in turns into 1 or 0, so the AllBlanks rows expect those digits.
std::string N(int n) { return std::to_string(n); }

TEST(EditorWords, Table) {
  // Two rules are easy to miss. A start inside a word counts the rest of that word as word 1: from
  // position 3 of "abcd ef", word 2 is the e at 6. WordRange drops the blanks behind its last word
  // when another word follows, but keeps them when the range reaches the end of the text.
  const std::vector<WordCase> cases = {
      {"strip L", [] { return Strip("  ab  ", 'L', ' '); }, "ab  "},
      {"strip R", [] { return Strip("  ab  ", 'R', ' '); }, "  ab"},
      {"strip B", [] { return Strip("  ab  ", 'B', ' '); }, "ab"},
      {"strip mode in lower case", [] { return Strip("  ab  ", 'b', ' '); }, "ab"},
      {"strip A removes inner ones too", [] { return Strip(" a b  c ", 'A', ' '); }, "abc"},
      {"strip with another letter", [] { return Strip("  ab  ", 'X', ' '); }, "  ab  "},
      {"strip another character", [] { return Strip("xxaxbxx", 'L', 'x'); }, "axbxx"},
      {"strip: character absent", [] { return Strip("ab", 'B', ' '); }, "ab"},
      {"strip: text of only that character", [] { return Strip("   ", 'R', ' '); }, ""},
      {"strip: empty text", [] { return Strip("", 'A', ' '); }, ""},

      {"count: empty", [] { return N(WordCount("")); }, "0"},
      {"count: blanks", [] { return N(WordCount("   ")); }, "0"},
      {"count: runs of blanks", [] { return N(WordCount("  one  two   three ")); }, "3"},
      {"count: only blanks separate", [] { return N(WordCount("a,b.c-d")); }, "1"},

      {"start of word 2", [] { return N(WordStart(1, 2, " ab  cd")); }, "6"},
      {"start inside a word begins one", [] { return N(WordStart(3, 1, "abcd ef")); }, "3"},
      {"start counts from s", [] { return N(WordStart(3, 2, "abcd ef")); }, "6"},
      {"start: n below 1", [] { return N(WordStart(1, 0, "ab")); }, "0"},
      {"start: s beyond the end", [] { return N(WordStart(3, 1, "ab")); }, "0"},
      {"start: s on the last character", [] { return N(WordStart(2, 1, "ab")); }, "2"},
      {"start: too few words", [] { return N(WordStart(1, 3, "ab cd")); }, "0"},
      {"start: only blanks after s", [] { return N(WordStart(3, 1, "ab  ")); }, "0"},
      {"start: empty text", [] { return N(WordStart(1, 1, "")); }, "0"},
      {"start from 1", [] { return N(WordStartFrom1(3, "a bb ccc")); }, "6"},

      {"range of one word", [] { return WordRange(2, 1, "one  two three"); }, "two"},
      {"range of two words", [] { return WordRange(1, 2, "a b c"); }, "a b"},
      {"range to the end keeps trailing blanks", [] { return WordRange(2, 2, "one two three  "); },
       "two three  "},
      {"range beyond the last word", [] { return WordRange(2, 5, "a b c "); }, "b c "},
      {"range: fewer words than the first", [] { return WordRange(3, 1, "a b"); }, ""},
      {"range: empty text", [] { return WordRange(1, 1, ""); }, ""},

      {"all blanks: empty", [] { return N(AllBlanks("")); }, "1"},
      {"all blanks: blanks", [] { return N(AllBlanks("   ")); }, "1"},
      {"all blanks: a letter", [] { return N(AllBlanks("  a ")); }, "0"},
  };
  // Building the table calls none of the functions; they run here, row by row, and a failed row
  // does not stop the later ones.
  for (const WordCase& c : cases) {
    EXPECT_EQ(c.call(), c.expected) << c.name;
  }
}

}  // namespace
