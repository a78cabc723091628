// catbuild: turns the text sources of the sample categories into the program disk's
// CATEGORY.TRV and Cat1.trv .. Cat6.trv, written by the same writers the editor uses.
//
//   catbuild <list file> <program disk folder>
//
// Every source is read and checked first; when anything is wrong, each problem is reported as
// file:line: message and nothing is written, so a bad edit never leaves a half-built disk.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "content/category_files.h"
#include "content/disk_update.h"
#include "content/file_names.h"
#include "content/records.h"
#include "platform/files.h"
#include "platform/program.h"
#include "tools/catbuild/category_source.h"

namespace {

namespace fs = std::filesystem;

constexpr int kExitBadSources = 1;
constexpr int kExitUsage = 2;

// The drive the program disk folder is mapped to while it is written.
constexpr char kDiskDrive = 'Z';

int WriteDisk(const std::vector<catbuild::Category>& categories) {
  // The same transaction every program saves with: all files whole first, the list last.
  content::DiskUpdate update;
  int rc = update.Begin(std::string(1, kDiskDrive));
  if (rc == platform::dos::kOk) {
    update.list = {};
    for (std::size_t slot = 0; slot < categories.size(); ++slot) {
      const catbuild::Category& source = categories[slot];
      content::CategoryRecord record;
      record.count_text = content::QuestionCountText(static_cast<int>(source.questions.size()));
      for (std::size_t q = 0; q < source.questions.size(); ++q)
        record.questions[q] = source.questions[q];
      update.PutCategory(static_cast<int>(slot) + 1, record);
      update.list.names[slot] = source.name;
    }
    rc = update.Commit();
  }
  if (rc != platform::dos::kOk) {
    std::fprintf(stderr, "catbuild: the program disk cannot be written (error %d)\n", rc);
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: catbuild <category list file> <program disk folder>\n");
    return kExitUsage;
  }
  const fs::path list_file = fs::absolute(argv[1]);
  const fs::path disk = argv[2];

  std::vector<catbuild::Problem> problems;
  const std::vector<catbuild::Category> categories = catbuild::ReadSources(list_file, problems);
  if (!problems.empty()) {
    for (const catbuild::Problem& p : problems) {
      std::fprintf(stderr, "%s\n", catbuild::FormatProblem(p).c_str());
    }
    std::fprintf(stderr, "catbuild: %zu problem(s) in the category sources; nothing written\n",
                 problems.size());
    return kExitBadSources;
  }

  try {
    // The folder is a drive of this run, so the files are written and confined as on any disk.
    fs::create_directories(disk);
    if (!platform::MapDrive(kDiskDrive, disk)) {
      std::fprintf(stderr, "catbuild: %s: no drive for this folder\n", disk.string().c_str());
      return kExitUsage;
    }
    const int rc = WriteDisk(categories);
    if (rc == 0) {
      std::size_t total = 0;
      for (const auto& c : categories) total += c.questions.size();
      std::printf("catbuild: %zu categories, %zu questions written\n", categories.size(), total);
    }
    return rc;
  } catch (const platform::ExitRequest& exit) {
    return exit.code;  // a file error, already reported by the writer
  } catch (const std::exception& e) {
    std::fprintf(stderr, "catbuild: %s: %s\n", disk.string().c_str(), e.what());
    return kExitUsage;
  }
}
