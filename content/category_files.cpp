/*
 * Turns the category list, disk name and category records into file text and back, in memory or on
 * a drive. One parse routine for each layout serves both byte strings and open files through
 * TextReader, and one composing routine serves both the byte functions and the disk writers. A
 * disk read runs in a fixed order: open, parse, check the reader's error, close. In a category
 * file the count text decides how many questions are read or written, so it must be right before a
 * save. No state is kept between calls.
 */
#include "content/category_files.h"

#include <cstddef>
#include <utility>

#include "content/file_names.h"
#include "content/text_file.h"
#include "platform/files.h"

namespace content {
namespace {

void CloseOrDie(platform::DosFile& file) {
  if (int rc = file.Close(); rc != platform::dos::kOk) platform::FatalFileError(rc);
}

// After the last field: a read that failed on the way ends the program, and so does the close.
void FinishReadOrDie(const TextReader& reader, platform::DosFile& file) {
  // The parse routines never test for errors, so a read that failed halfway shows up only here.
  // Testing before the close makes the read's own code the one reported.
  if (int rc = reader.error(); rc != platform::dos::kOk) platform::FatalFileError(rc);
  CloseOrDie(file);
}

void WriteOrDie(std::string_view dos_name, const TextWriter& text) {
  if (int rc = platform::WriteWholeFile(dos_name, text.bytes()); rc != platform::dos::kOk) {
    platform::FatalFileError(rc);
  }
}

// The one parse of each file, over its bytes or over an open file.
void ParseSlots(TextReader& text, CategoryList& list) {
  // There is no test for the end of the text, so a short list still sets every slot and leaves no
  // old name behind.
  for (std::string& name : list.names) name = text.ReadField(kCategoryNameMax);
}

// The count text and questions 1..N, N its converted count; records after N are left as they
// are. Missing lines read as empty texts; what follows the Nth question is not read.
void ParseQuestions(TextReader& text, CategoryRecord& category) {
  // The count has to come first, as it bounds the loop. With "7" the parse takes 1 + 7 * 5 = 36
  // lines. QuestionCount stops at the capacity, which keeps the index inside the questions.
  category.count_text = text.ReadField(kCountTextMax);
  const int n = QuestionCount(category.count_text);
  for (int i = 0; i < n; ++i) {
    QuestionRecord& q = category.questions[static_cast<std::size_t>(i)];
    q.question = text.ReadField(kQuestionMax);
    for (std::string& answer : q.answers) answer = text.ReadField(kAnswerMax);
  }
}

void ReadSlots(platform::DosFile& file, CategoryList& list) {
  TextReader reader(file);
  ParseSlots(reader, list);
  FinishReadOrDie(reader, file);
}

void WriteSlots(TextWriter& text, const CategoryList& list) {
  for (const std::string& name : list.names) text.Line(name, kCategoryNameMax);
}

}  // namespace

std::string CategoryListBytes(const CategoryList& list) {
  TextWriter text;
  WriteSlots(text, list);
  return text.bytes();
}

std::string DiskNameBytes(std::string_view disk_name) {
  TextWriter text;
  text.Line(disk_name, kDiskNameMax);
  return text.bytes();
}

CategoryList ParseCategoryList(std::string_view bytes) {
  CategoryList list;
  TextReader reader(bytes);
  ParseSlots(reader, list);
  return list;
}

CategoryListDetails ParseCategoryListDetails(std::string_view bytes) {
  CategoryListDetails details;
  details.list = ParseCategoryList(bytes);
  // A second pass from the first byte is needed because the first one has cut the names: a line of
  // 20 characters gives length 20 here, while the list keeps 12.
  TextReader lines(bytes);
  for (std::size_t& length : details.line_lengths) length = lines.ReadField(kWholeLineMax).size();
  return details;
}

CategoryFileDetails ParseCategoryFile(std::string_view bytes) {
  CategoryFileDetails details;
  TextReader reader(bytes);
  ParseQuestions(reader, details.category);

  // The same lines again, whole, and all of them.
  TextReader lines(bytes);
  details.count_line = lines.ReadField(kWholeLineMax);
  // Both records carry the same cut count text, so they convert to the same number of questions.
  details.whole.count_text = details.category.count_text;
  const int n = QuestionCount(details.category.count_text);
  int line = 0;
  for (; !lines.AtEnd(); ++line) {
    std::string text = lines.ReadField(kWholeLineMax);
    const int q = line / kLinesPerQuestion;  // 0-based question of this line
    const int f = line % kLinesPerQuestion;  // 0 the question, 1..4 the answers
    // Lines past the last counted question are still read, so that they are counted, but storing
    // them could run past the end of the questions.
    if (q >= n) continue;
    QuestionRecord& whole = details.whole.questions[static_cast<std::size_t>(q)];
    (f == 0 ? whole.question : whole.answers[static_cast<std::size_t>(f - 1)]) = std::move(text);
  }
  details.lines_after_count = line;
  return details;
}

int ReadCategoryList(std::string_view drive, CategoryList& list, std::string& disk_name) {
  platform::DosFile file;
  if (int rc = file.OpenRead(OnDrive(drive, kCategoryListFile)); rc != platform::dos::kOk) {
    return rc;
  }
  ReadSlots(file, list);

  platform::DosFile name_file;
  // The list has already been replaced at this point, so a failure can no longer be returned as
  // "nothing touched".
  if (int rc = name_file.OpenRead(OnDrive(drive, kDiskNameFile)); rc != platform::dos::kOk) {
    platform::FatalFileError(rc);
  }
  TextReader reader(name_file);
  disk_name = reader.ReadField(kDiskNameMax);
  FinishReadOrDie(reader, name_file);
  return platform::dos::kOk;
}

bool ReadGameCategoryList(std::string_view drive, CategoryList& list) {
  platform::DosFile file;
  if (file.OpenRead(OnDrive(drive, kCategoryListFile)) != platform::dos::kOk) return false;
  ReadSlots(file, list);
  return true;
}

int WriteCategoryList(std::string_view drive, const CategoryList& list) {
  platform::DosFile file;
  // Create, write and close are separate steps here because only a failed create goes back to the
  // caller.
  if (int rc = file.Create(OnDrive(drive, kCategoryListFile)); rc != platform::dos::kOk) {
    return rc;
  }
  TextWriter text;
  WriteSlots(text, list);
  if (int rc = file.Write(text.bytes().data(), text.bytes().size()); rc != platform::dos::kOk) {
    platform::FatalFileError(rc);
  }
  CloseOrDie(file);
  return platform::dos::kOk;
}

void PrepareFreshDisk(std::string_view drive, std::string_view disk_name, CategoryList& list) {
  TextWriter name_text;
  name_text.Line(disk_name, kDiskNameMax);
  // The name goes first: ReadCategoryList ends the program when it finds a list without a name
  // file.
  WriteOrDie(OnDrive(drive, kDiskNameFile), name_text);

  const CategoryList empty;
  TextWriter list_text;
  WriteSlots(list_text, empty);
  WriteOrDie(OnDrive(drive, kCategoryListFile), list_text);
  list = empty;
}

void ReadCategoryFile(std::string_view file_name, CategoryRecord& category) {
  platform::DosFile file;
  if (int rc = file.OpenRead(file_name); rc != platform::dos::kOk) platform::FatalFileError(rc);
  TextReader reader(file);
  ParseQuestions(reader, category);
  FinishReadOrDie(reader, file);
}

void LoadCategory(std::string_view file_name, CategoryRecord& category) {
  // Without this, loading 5 questions over 20 would leave the old questions 6 to 20 in memory.
  ClearCategory(category);
  ReadCategoryFile(file_name, category);
}

int QuestionGroupsHeld(TextReader& text) {
  text.ReadField(kCountTextMax);
  constexpr int kLinesCounted = kMostGroupsCounted * kLinesPerQuestion;
  int groups = 0;
  for (int line = 0; !text.AtEnd(); ++line) {
    // Reached only with text left after 49995 lines; a file of exactly that length leaves through
    // the loop's condition and gets its real count.
    if (line == kLinesCounted) return kMostGroupsCounted;  // and more lines still
    const bool question = line % kLinesPerQuestion == 0;
    const std::string value = text.ReadField(question ? kQuestionMax : kAnswerMax);
    if (value.find_first_not_of(' ') != std::string::npos) groups = line / kLinesPerQuestion + 1;
  }
  return groups;
}

int QuestionGroupsInFile(std::string_view file_name) {
  platform::DosFile file;
  if (int rc = file.OpenRead(file_name); rc != platform::dos::kOk) platform::FatalFileError(rc);
  TextReader reader(file);
  const int groups = QuestionGroupsHeld(reader);
  FinishReadOrDie(reader, file);
  return groups;
}

namespace {

// Mirrors the order of ParseQuestions. Records are written by count, even when empty: "3" gives 16
// lines.
TextWriter CategoryText(const CategoryRecord& category) {
  TextWriter text;
  text.Line(category.count_text, kCountTextMax);
  const int n = QuestionCount(category.count_text);
  for (int i = 0; i < n; ++i) {
    const QuestionRecord& q = category.questions[static_cast<std::size_t>(i)];
    text.Line(q.question, kQuestionMax);
    for (const std::string& answer : q.answers) text.Line(answer, kAnswerMax);
  }
  return text;
}

}  // namespace

std::string CategoryFileBytes(const CategoryRecord& category) {
  return CategoryText(category).bytes();
}

void SaveCategory(std::string_view file_name, const CategoryRecord& category) {
  WriteOrDie(file_name, CategoryText(category));
}

int TrySaveCategory(std::string_view file_name, const CategoryRecord& category) {
  return platform::WriteWholeFile(file_name, CategoryText(category).bytes());
}

}  // namespace content
