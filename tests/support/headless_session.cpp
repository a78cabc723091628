/*
 * Sets up in-process runs on the headless backend and reads its sound log back. Start writes the
 * key script, makes the backend and activates it, and has to come before SoundLog, which uses that
 * backend.
 */
#include "tests/support/headless_session.h"

#include <cstdlib>
#include <sstream>

namespace testing_support {

std::unique_ptr<platform::Backend> MakeScriptedBackend(const std::filesystem::path& dir,
                                                       const std::string& keys, bool sound_log) {
  WriteFile(dir / "keys", keys);
  if (sound_log) ::setenv("TRIVIA_SOUND_LOG", (dir / "sound.log").c_str(), 1);
  return platform::MakeHeadlessBackend(platform::ProgramKind::Graphics, (dir / "keys").string());
}

// Reading stops at the first text that is not a pair of numbers: "0 523 200 0" gives (0, 523) and
// (200, 0).
std::vector<std::pair<long, int>> ToneChanges(const std::string& sound_log) {
  std::istringstream in(sound_log);
  std::vector<std::pair<long, int>> log;
  long ms = 0;
  int hz = 0;
  while (in >> ms >> hz) log.emplace_back(ms, hz);
  return log;
}

void HeadlessFixture::Start(const std::string& keys) {
  platform::SetActiveBackend(nullptr);  // a test may start again: the old backend goes first
  backend_ = MakeScriptedBackend(dir_.path(), keys, /*sound_log=*/true);
  ASSERT_TRUE(backend_);
  platform::SetActiveBackend(backend_.get());
}

void HeadlessFixture::TearDown() {
  platform::SetActiveBackend(nullptr);
  ::unsetenv("TRIVIA_SOUND_LOG");
}

std::string HeadlessFixture::SoundLog() {
  // The run is ended before the log file is read.
  backend_->Finish(0);
  return ReadFile(dir_ / "sound.log");
}

}  // namespace testing_support
