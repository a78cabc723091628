// A spreadsheet as quiztool imports it, in any character set and with any separator: a sheet it
// takes holds a category the editor would save, whose export imports back the same; a sheet it
// refuses says why.
#include <cstdint>

#include "content/category_check.h"
#include "content/records.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/quiztool/category_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzzing::Bytes(data, size);
  const quiztool::SheetImport sheet = quiztool::ImportSheet(bytes, {});
  if (!sheet.problems.empty()) {
    for (const std::string& p : sheet.problems) FUZZ_CHECK(!p.empty());
    return 0;
  }
  const content::CategoryRecord& category = sheet.category;
  const int n = content::QuestionCount(category.count_text);
  FUZZ_CHECK(n >= content::kMinimumQuestions && n <= content::kCategoryCapacity);
  FUZZ_CHECK(content::CheckCategory(category).empty());
  for (int i = 0; i < content::kCategoryCapacity; ++i) {
    const content::QuestionRecord& q = category.questions[static_cast<std::size_t>(i)];
    FUZZ_CHECK(i < n ? q.question.size() == content::kQuestionMax : q.IsEmpty());
  }

  std::string error;
  const std::optional<std::string> csv = quiztool::CsvFromCategory(category, error);
  FUZZ_CHECK(csv.has_value());
  const quiztool::SheetImport again = quiztool::ImportSheet(*csv, {});
  FUZZ_CHECK(again.problems.empty());
  FUZZ_CHECK(again.category == category);
  return 0;
}
