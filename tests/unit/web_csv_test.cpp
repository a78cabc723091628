// The page imports spreadsheets with quiztool's own code, which reads CSV through the libcsv
// interface; the module gets that interface from web/csv, as the system's libcsv cannot go into
// it. Both readers must make the same cells, row ends and errors of every text, or a sheet that
// imports natively would import otherwise (or not at all) in the page.
#include <csv.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#define CSV_TRACE_NAME SystemCsvTrace
#include "csv_trace.inc"

std::string WebCsvTrace(std::string_view text, unsigned char options, unsigned char delimiter,
                        std::size_t chunk);

namespace {

struct Mode {
  const char* name;
  unsigned char options;
  unsigned char delimiter;
};

// quiztool's options first; then the others of the interface, and other delimiters.
constexpr Mode kModes[] = {
    {"quiztool", CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL, ','},
    {"quiztool, semicolons", CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL, ';'},
    {"quiztool, tabs", CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL, '\t'},
    {"lenient", 0, ','},
    {"strict, lenient end", CSV_STRICT, ','},
    {"empty is null, zero ended", CSV_EMPTY_IS_NULL | CSV_APPEND_NULL, ','},
    {"all rows, empty is null", CSV_REPALL_NL | CSV_EMPTY_IS_NULL, ';'},
};

void ExpectSame(std::string_view text) {
  for (const Mode& mode : kModes) {
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
      ASSERT_EQ(WebCsvTrace(text, mode.options, mode.delimiter, chunk),
                SystemCsvTrace(text, mode.options, mode.delimiter, chunk))
          << "text \"" << text << "\", " << mode.name << ", chunk " << chunk;
    }
  }
}

TEST(WebCsv, ReadsWhatTheSystemLibraryReads) {
  const char* const texts[] = {
      "",
      "a,b,c",
      "a,b,c\r\n1,2,3\r\n",
      "\r\n\r\n\n\rx\n",
      " a , b ,\t c\t",
      "\"quoted, with comma\",\"line\nbreak\",\"say \"\"hi\"\"\"",
      "\"ab\"c,d",
      "ab\"c,d",
      "\"abc\" \"\n",
      "\"abc\"  ,  \"def\"  \n",
      "\"never closed",
      "\"closed\"   ",
      ",,,\n,",
      "\"\"",
      "\"\"\"\"",
      "a;b,c\td",
      "\xEF\xBB\xBFquestion,correct\r\nWho?,Me\r\n",
      "  \n  \"a\"\n",
      "x\"",
  };
  for (const char* text : texts) ExpectSame(text);
}

TEST(WebCsv, ReadsRandomTextsAsTheSystemLibraryDoes) {
  constexpr std::string_view kAlphabet = "ab \t,;\"\r\n";
  std::mt19937 random(20);
  for (int n = 0; n < 4000; ++n) {
    std::string text(random() % 14, ' ');
    for (char& c : text) c = kAlphabet[random() % kAlphabet.size()];
    ExpectSame(text);
    if (HasFatalFailure()) return;
  }
}

TEST(WebCsv, ReadsALongCellWhole) {
  // Longer than the buffer's first blocks, quoted and not.
  const std::string words(1000, 'w');
  ExpectSame(words + ",\"" + words + "\"\n" + words);
}

}  // namespace
