// A category file as the editor and the game load it: every text within its field, nothing
// stored beyond the count, the content check quiet about what it cannot hold, and a category
// saved back loads back the same.
#include <cstdint>

#include "content/category_check.h"
#include "content/category_files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool IsField(const std::string& text, std::size_t max) {
  return text.size() <= max && text.find('\r') == std::string::npos &&
         text.find('\x1a') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::ScratchDisk& disk = fuzzing::Disk();
  fuzzing::PutFile(disk.drive_a / "Cat1.trv", fuzzing::Bytes(data, size));

  content::CategoryRecord category;
  FUZZ_CHECK(fuzzing::ExitCodeOf([&] { content::LoadCategory("A:Cat1.trv", category); }) == -1);
  FUZZ_CHECK(IsField(category.count_text, content::kCountTextMax));
  const int n = content::QuestionCount(category.count_text);
  FUZZ_CHECK(n >= 0 && n <= content::kCategoryCapacity);
  for (int i = 0; i < content::kCategoryCapacity; ++i) {
    const content::QuestionRecord& q = category.questions[static_cast<std::size_t>(i)];
    FUZZ_CHECK(IsField(q.question, content::kQuestionMax));
    for (const std::string& answer : q.answers) FUZZ_CHECK(IsField(answer, content::kAnswerMax));
    if (i >= n) FUZZ_CHECK(q.IsEmpty());
  }
  for (const content::CategoryFault& fault : content::CheckCategory(category)) {
    FUZZ_CHECK(fault.question >= 0 && fault.question <= content::kCategoryCapacity);
    FUZZ_CHECK(fault.kind != content::FaultKind::kTooLong);  // the reader already cut them
  }

  // The game's load into a record that held another category keeps what lies beyond the count.
  content::CategoryRecord game;
  for (auto& q : game.questions) q.question = "old";
  FUZZ_CHECK(fuzzing::ExitCodeOf([&] { content::ReadCategoryFile("A:Cat1.trv", game); }) == -1);
  for (int i = 0; i < content::kCategoryCapacity; ++i) {
    const auto at = static_cast<std::size_t>(i);
    FUZZ_CHECK(i < n ? game.questions[at] == category.questions[at]
                     : game.questions[at].question == "old");
  }

  FUZZ_CHECK(content::TrySaveCategory("A:Cat1.trv", category) == 0);
  content::CategoryRecord again;
  FUZZ_CHECK(fuzzing::ExitCodeOf([&] { content::LoadCategory("A:Cat1.trv", again); }) == -1);
  FUZZ_CHECK(again == category);
  return 0;
}
