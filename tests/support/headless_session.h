// Running program code in-process on the headless backend: a key script and a sound log in a
// scratch folder, the exit a call asks for, and backends that stand in for other machines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/program.h"
#include "tests/support/dos_key_print.h"
#include "tests/support/run_program.h"

namespace testing_support {

// The exit code a call ends the program with (platform::Exit throws), or -1 when it returns.
template <typename F>
int ExitCodeOf(F&& f) {
  try {
    f();
  } catch (const platform::ExitRequest& e) {
    return e.code;
  }
  return -1;
}

// The headless graphics backend reading the keys, which are written to dir/keys first. With a
// sound log, TRIVIA_SOUND_LOG names dir/sound.log from now on, so the backend logs its speaker
// changes there.
std::unique_ptr<platform::Backend> MakeScriptedBackend(const std::filesystem::path& dir,
                                                       const std::string& keys,
                                                       bool sound_log = false);

// The speaker changes of a sound log as (ms, hz) pairs.
std::vector<std::pair<long, int>> ToneChanges(const std::string& sound_log);

// A test on the headless backend: Start makes a scripted backend with a sound log in the
// scratch folder the active one; the end of the test leaves no backend active.
class HeadlessFixture : public ::testing::Test {
 protected:
  void Start(const std::string& keys);
  void TearDown() override;
  // Ends the backend's run and returns its sound log.
  std::string SoundLog();

  ScratchDir dir_;
  std::unique_ptr<platform::Backend> backend_;
};

// Passes everything to the backend it wraps; calls a hook before every key read, so a test can
// look at the screen the player sees, and counts the tones started.
class WatchingBackend final : public platform::Backend {
 public:
  WatchingBackend(std::unique_ptr<platform::Backend> inner, std::function<void()> hook)
      : inner_(std::move(inner)), hook_(std::move(hook)) {}
  bool OpenGraphics(std::string& e) override { return inner_->OpenGraphics(e); }
  void CloseGraphics() override { inner_->CloseGraphics(); }
  bool OpenTextScreen(std::string& e) override { return inner_->OpenTextScreen(e); }
  void CloseTextScreen() override { inner_->CloseTextScreen(); }
  bool KeyPressed() override { return inner_->KeyPressed(); }
  platform::DosKey ReadKey() override {
    if (hook_) hook_();
    return inner_->ReadKey();
  }
  bool PollKey(int ms) override { return inner_->PollKey(ms); }
  void SetTone(int hz) override {
    if (hz != 0) ++tones;
    inner_->SetTone(hz);
  }
  void Delay(int ms) override { inner_->Delay(ms); }
  std::uint64_t Ticks() override { return inner_->Ticks(); }
  std::uint32_t ClockSeed() override { return inner_->ClockSeed(); }
  void Finish(int code) override { inner_->Finish(code); }
  int tones = 0;

 private:
  std::unique_ptr<platform::Backend> inner_;
  std::function<void()> hook_;
};

// A machine whose graphics cannot start: "No display available".
class NoDisplayBackend final : public platform::Backend {
 public:
  bool OpenGraphics(std::string& error) override {
    error = "No display available";
    return false;
  }
  void CloseGraphics() override {}
  bool OpenTextScreen(std::string&) override { return false; }
  void CloseTextScreen() override {}
  bool KeyPressed() override { return false; }
  platform::DosKey ReadKey() override { return {}; }
  bool PollKey(int) override { return false; }
  void SetTone(int) override {}
  void Delay(int) override {}
  std::uint64_t Ticks() override { return 0; }
  std::uint32_t ClockSeed() override { return 0; }
  void Finish(int) override {}
};

}  // namespace testing_support
