// Scripted runs: keys from a script, a virtual clock, and the screen and sound written to files.
// Nothing here sleeps for real.
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/backend.h"
#include "platform/key_script.h"
#include "platform/settings.h"
#include "platform/textscreen.h"
#include "platform/video.h"

namespace platform {
namespace {

// Plays a key script against a virtual clock that moves only through Delay and Advance. ReadKey
// and PollKey move keys from script_ to buffer_ once their wait has passed, and a wait that finds
// the script empty ends the run. Each new wait can save a numbered picture of the screen.
class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(ProgramKind kind, std::vector<ScriptedKey> script)
      : kind_(kind), script_(script.begin(), script.end()) {
    screen_path_ = Setting("TRIVIA_SCREEN");
    screens_dir_ = Setting("TRIVIA_SCREENS");
    sound_path_ = Setting("TRIVIA_SOUND_LOG");
    seed_ = SeedSetting();
  }

  bool OpenGraphics(std::string&) override {
    graphics_ = true;
    return true;
  }
  void CloseGraphics() override {}
  bool OpenTextScreen(std::string&) override {
    text_ = true;
    return true;
  }
  void CloseTextScreen() override {}

  // Besides buffered codes, only a script key marked ahead counts as pressed; it is typed at once,
  // whatever its wait_ms. Clearing polling_ makes a later PollKey on an empty buffer start a new
  // wait.
  bool KeyPressed() override {
    polling_ = false;
    if (!buffer_.empty()) return true;
    if (!script_.empty() && script_.front().ahead) {
      TypeNext();
      return true;
    }
    return false;
  }

  std::uint8_t ReadKey() override {
    polling_ = false;
    if (buffer_.empty()) {
      // Exits when the script is empty, so front() below has a key to return.
      StartWaiting();
      const ScriptedKey& next = script_.front();
      // Time already spent polling counts: after 300 ms of PollKey, a key with wait_ms 500 moves
      // the clock by 200.
      if (next.wait_ms > waited_) Advance(next.wait_ms - waited_);
      TypeNext();
    }
    return TakeCode();
  }

  bool PollKey(int ms) override {
    if (!buffer_.empty()) {
      polling_ = false;
      return true;
    }
    // Repeated polls form one wait, so only the first of them takes a picture.
    if (!polling_) {
      StartWaiting();
      polling_ = true;
    }
    if (script_.empty()) FinishScript();
    const ScriptedKey& next = script_.front();
    const long remaining = static_cast<long>(next.wait_ms) - waited_;
    // With wait_ms 120 and polls of 50 ms, two calls return false; the third finds 20 ms left,
    // advances by that and types the key.
    if (remaining > ms) {
      Advance(ms);
      return false;
    }
    if (remaining > 0) Advance(static_cast<int>(remaining));
    TypeNext();
    polling_ = false;
    return true;
  }

  // Clicks and pauses inside a polling loop (the countdown) do not end its wait for input.
  void SetTone(int hz) override {
    sound_log_ << now_ << ' ' << hz << '\n';
  }

  void Delay(int ms) override {
    // Leaves waited_ alone, so the program's own pauses do not use up the next key's wait.
    now_ += static_cast<std::uint64_t>(ms);
  }
  std::uint64_t Ticks() override { return now_; }
  std::uint32_t ClockSeed() override { return SeedFromClock(seed_, now_); }

  void Finish(int) override {
    if (!screen_path_.empty()) WriteScreen(screen_path_);
    if (!sound_path_.empty()) {
      // The sound log is collected in memory and reaches the disk only here.
      std::ofstream out(sound_path_, std::ios::binary);
      out << sound_log_.str();
    }
  }

 private:
  // The program begins to wait for input: picture it, and end the run if nothing is left to type.
  void StartWaiting() {
    if (!screens_dir_.empty()) {
      char name[32];
      // The counter goes up before use, so the first picture is 0001.
      std::snprintf(name, sizeof name, "/%04d.%s", ++screens_written_, text_ ? "txt" : "png");
      WriteScreen(screens_dir_ + name);
    }
    if (script_.empty()) FinishScript();
  }

  // Must not return, because callers go straight on to script_.front().
  [[noreturn]] void FinishScript() { Exit(kExitScriptUsedUp); }

  void Advance(long ms) {
    now_ += static_cast<std::uint64_t>(ms);
    waited_ += ms;
  }

  void TypeNext() {
    // A key can carry several codes. They enter the buffer together, so the later ones are read
    // without another wait.
    for (std::uint8_t code : script_.front().codes) buffer_.push_back(code);
    script_.pop_front();
    waited_ = 0;
  }

  // Needs a code in the buffer, as front() on an empty deque is undefined.
  std::uint8_t TakeCode() {
    const std::uint8_t code = buffer_.front();
    buffer_.pop_front();
    return code;
  }

  void WriteScreen(const std::string& path) {
    if (text_ || kind_ == ProgramKind::Text) {
      WriteTextDump(path);
    } else {
      WriteScreenPng(path);
    }
  }

  ProgramKind kind_;
  std::deque<ScriptedKey> script_;
  std::deque<std::uint8_t> buffer_;
  std::uint64_t now_ = 0;
  long waited_ = 0;  // ms spent waiting for input since the last key was typed
  bool polling_ = false;
  bool graphics_ = false;
  bool text_ = false;
  std::string screen_path_, screens_dir_, sound_path_;
  int screens_written_ = 0;
  std::optional<std::uint32_t> seed_;
  std::ostringstream sound_log_;
};

}  // namespace

// Returns null, after a message on stderr, when the script cannot be opened or parsed, so the
// caller has to check the result.
std::unique_ptr<Backend> MakeHeadlessBackend(ProgramKind kind, const std::string& script_path) {
  std::ifstream in(script_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "Key script %s cannot be read.\n", script_path.c_str());
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto keys = ParseKeyScript(text.str(), error);
  if (!keys) {
    std::fprintf(stderr, "Key script %s: %s.\n", script_path.c_str(), error.c_str());
    return nullptr;
  }
  return std::make_unique<HeadlessBackend>(kind, std::move(*keys));
}

}  // namespace platform
