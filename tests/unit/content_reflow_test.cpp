// The word wrap of question texts: the edit buffer and how its words fill the lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/reflow.h"

namespace {

using content::Reflow;

// An edit buffer from its three lines, each filled with blanks to 31 (line and separator).
std::string Lines(std::string l1, std::string l2 = "", std::string l3 = "") {
  l1.resize(31, ' ');
  l2.resize(31, ' ');
  l3.resize(31, ' ');
  return l1 + l2 + l3;
}

// A buffer that holds exactly these characters from position 0, then blanks.
std::string Raw(std::string text) {
  text.resize(93, ' ');
  return text;
}

const std::string kA30 = "aaaaaaaaa aaaaaaaaa aaaaaaaaaa";  // ends in column 29
const std::string kB30 = "bbbbbbbbb bbbbbbbbb bbbbbbbbbb";
const std::string kW31 = "abcdefghijklmnopqrstuvwxyz01234";  // one word of 31

struct ReflowCase {
  const char* name;
  std::string before;
  int p_before;
  std::string after;
  int p_after;
  bool whole = true;  // every character kept
};

TEST(EditorReflow, Table) {
  const std::vector<ReflowCase> cases = {
      {"all blanks stay, the cursor too", Lines(""), 40, Lines(""), 40},
      {"leading blanks go; a cursor before every word stays", Raw("  abc def"), 0, Raw("abc def"),
       0},
      {"runs of blanks become one; the cursor keeps to its word", Raw("one    two"), 9,
       Raw("one two"), 6},
      {"a word ending in column 29 stays on line 1", Lines(kA30, "x"), 32, Lines(kA30, "x"), 32},
      {"a word that fits again moves up", Lines("aaaaaaa aaaaaaaaa aaaaaaaaa", "bb"), 33,
       Lines("aaaaaaa aaaaaaaaa aaaaaaaaa bb"), 30},
      {"a word that does not fit stays below", Lines("aaaaaaaa aaaaaaaaa aaaaaaaaa", "bb"), 33,
       Lines("aaaaaaaa aaaaaaaaa aaaaaaaaa", "bb"), 33},
      {"line 2 takes whole words only to column 28", Lines(kA30, kB30), 40,
       Lines(kA30, "bbbbbbbbb bbbbbbbbb", "bbbbbbbbbb"), 40},
      {"a word beyond column 27 of line 3 follows unwrapped",
       Lines(kA30, "bbbbbbbbb bbbbbbbbb", std::string(27, 'c') + " e"), 91,
       Lines(kA30, "bbbbbbbbb bbbbbbbbb", std::string(27, 'c') + " e"), 91},
      {"a letter typed behind column 29 takes its word to line 2",
       Raw("aaaaaaaaa aaaaaaaaa bbbbbbbbbbc"), 31, Lines("aaaaaaaaa aaaaaaaaa", "bbbbbbbbbbc"), 42},
      {"a letter typed behind a line of blanks joins that line",
       Raw("abc" + std::string(27, ' ') + "z"), 31, Lines("abc z"), 5},
      {"a cursor behind line 3's last character stays past the end",
       Lines(kA30, "bbbbbbbbb bbbbbbbbb", std::string(27, 'c') + " ee"), 92,
       Lines(kA30, "bbbbbbbbb bbbbbbbbb", std::string(27, 'c') + " ee"), 92},
      // A word longer than a line is split at the line's end rather than losing the character
      // that would lie on a separator position.
      {"a single long word goes on at the start of line 2", Raw(kW31 + "5678"), 35,
       Lines(kW31.substr(0, 30), kW31.substr(30) + "5678"), 36},
      {"a long word after another is split at the end of its line", Raw("ab " + kW31), 34,
       Lines("ab " + kW31.substr(0, 27), kW31.substr(27)), 35},
      {"the words after a split one follow it", Raw(kW31 + " ab"), 2,
       Lines(kW31.substr(0, 30), kW31.substr(30) + " ab"), 2},
      {"an insertion's extra character is kept when the words can move", "X" + Lines(kA30), 1,
       Lines("Xaaaaaaaaa aaaaaaaaa", "aaaaaaaaaa"), 1},
      // Where the wrap would cut (line 2 to column 28, line 3 to 27), the lines fill to column 29.
      {"rather than cut, lines fill to their last column",
       Lines(kA30, kB30, "cccccccccccccccccccccc ddddddd"), 0,
       Lines(kA30, kB30, "cccccccccccccccccccccc ddddddd"), 0},
      {"text that does not fit even so is cut, and the reflow says so",
       Lines(kA30, kB30, "cccccccccccccccccccccc ddddddd").substr(0, 92) + "d", 0,
       Lines(kA30, "bbbbbbbbb bbbbbbbbb", "bbbbbbbbbb ccccccccccccccccccc").substr(0, 92) + "c", 0,
       false},
  };
  for (const ReflowCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.before.size(), 93u);  // one more after an insertion
    std::string buffer = c.before;
    int p = c.p_before;
    EXPECT_EQ(Reflow(buffer, p), c.whole);
    EXPECT_EQ(buffer, c.after);
    EXPECT_EQ(p, c.p_after);
  }
}

TEST(EditorReflow, QuestionTextAndEditBuffer) {
  // 14 characters come back as 90: three lines filled with blanks.
  const std::string q14 = "Who wrote it? ";
  EXPECT_EQ(content::QuestionFromEditBuffer(content::MakeEditBuffer(q14)),
            q14 + std::string(76, ' '));
  EXPECT_EQ(content::QuestionFromEditBuffer(content::MakeEditBuffer("     ")), "");
  EXPECT_EQ(content::QuestionFromEditBuffer(content::MakeEditBuffer("")), "");
  // The separators are dropped: a character on one is not stored.
  std::string buffer = Raw(kW31);
  EXPECT_EQ(content::QuestionFromEditBuffer(buffer), kW31.substr(0, 30) + std::string(60, ' '));
  // A text of 45 characters from a file: 30 on line 1, 15 on line 2.
  const std::string q45(45, 'q');
  EXPECT_EQ(content::MakeEditBuffer(q45), Lines(std::string(30, 'q'), std::string(15, 'q')));
}

}  // namespace
