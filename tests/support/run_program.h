// Running the real programs in scripted runs, in a scratch program disk of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system temp dir, removed when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A copy of the built program disk (pictures, marker, sample categories) in a scratch folder.
void CopyProgramDisk(const std::filesystem::path& to);

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

struct RunResult {
  int exit_code = -1;
  std::string stderr_text;
  std::string stdout_text;
};

// Runs bin/<program> in cwd with TRIVIA_KEYS holding the keys, plus the extra environment.
// Drives other than the program drive point into cwd/drive-<l>, XDG_DATA_HOME to cwd/xdg and
// XDG_CONFIG_HOME to cwd/config (so the settings file is cwd/config/quimbaly-trivia/settings.ini),
// unless env says otherwise.
RunResult RunScripted(const std::string& program, const std::filesystem::path& cwd,
                      const std::string& keys, const std::map<std::string, std::string>& env = {});

// Runs a command line (no key script) and returns its exit code, stderr and stdout.
RunResult RunCommand(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                     const std::map<std::string, std::string>& env = {});

// Palette indices of a 320x200 screen picture, or empty when it cannot be read.
std::vector<std::uint8_t> ReadScreenPicture(const std::filesystem::path& png);

std::string ProgramPath(const std::string& program);

// Five complete questions "<prefix>1" .. "<prefix>5" with the answers Right, W1, W2, W3: the keys
// that type them in the question editor, and the category file the editor saves of them.
std::string FiveTypedQuestions(const std::string& prefix = "Question ");
std::string FiveSavedQuestions(const std::string& prefix = "Question ");

}  // namespace testing_support
