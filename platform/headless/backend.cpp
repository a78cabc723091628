// Scripted runs: keys from a script, a virtual clock, and the screen and sound written to files.
// Nothing here sleeps for real. SIGINT, SIGTERM and SIGHUP end a run at the program's next wait
// (end_signals.h), with exit code 128 + the signal and the outputs written.
#include "platform/backend.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/headless/key_script.h"
#include "platform/keyboard.h"
#include "platform/settings.h"
#include "platform/textscreen.h"
#include "platform/video.h"

namespace platform {
namespace {

// The keys still to type, read from the script as they are needed: a script of any length costs
// the memory of one key.
class ScriptKeys {
 public:
  ScriptKeys(std::string path, std::unique_ptr<std::istream> in)
      : path_(std::move(path)), in_(std::move(in)), reader_(*in_), next_(reader_.Next()) {}
  // Why the first key cannot be read, or empty.
  const std::string& error() const { return reader_.error(); }
  bool empty() const { return !next_; }
  const ScriptedKey& front() const { return *next_; }
  void pop_front() { Read(); }

 private:
  void Read() {
    next_ = reader_.Next();
    if (reader_.failed()) {
      // Only a script that changed after it was checked, or one that could not be checked.
      std::fprintf(stderr, "Key script %s: %s.\n", QuotedForMessage(path_, kShownPath).c_str(),
                   reader_.error().c_str());
      Exit(kExitBadScript);
    }
  }
  static constexpr std::size_t kShownPath = 200;

  std::string path_;
  std::unique_ptr<std::istream> in_;
  KeyScriptReader reader_;
  std::optional<ScriptedKey> next_;
};

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(ProgramKind kind, std::unique_ptr<ScriptKeys> script)
      : kind_(kind), script_(std::move(script)) {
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

  bool KeyPressed() override {
    EndIfSignalled();
    polling_ = false;
    if (typed_) return true;
    if (!script_->empty() && script_->front().ahead) {
      TypeNext();
      return true;
    }
    return false;
  }

  DosKey ReadKey() override {
    EndIfSignalled();
    polling_ = false;
    if (!typed_) {
      StartWaiting();
      const ScriptedKey& next = script_->front();
      if (next.wait_ms > waited_) Advance(next.wait_ms - waited_);
      TypeNext();
    }
    const DosKey key = *typed_;
    typed_.reset();
    return key;
  }

  bool PollKey(int ms) override {
    EndIfSignalled();
    if (typed_) {
      polling_ = false;
      return true;
    }
    if (!polling_) {
      StartWaiting();
      polling_ = true;
    }
    if (script_->empty()) FinishScript();
    const ScriptedKey& next = script_->front();
    const long remaining = static_cast<long>(next.wait_ms) - waited_;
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
  void SetTone(int hz) override { sound_log_ << now_ << ' ' << hz << '\n'; }

  void Delay(int ms) override {
    EndIfSignalled();
    now_ += static_cast<std::uint64_t>(ms);
  }
  std::uint64_t Ticks() override { return now_; }
  std::uint32_t ClockSeed() override { return SeedFromClock(seed_, now_); }

  // An output that cannot be written ends the run with its own code, so that no test passes on
  // a picture or a log that is not there.
  void Finish(int) override {
    bool written = true;
    if (!screen_path_.empty()) written = WriteScreen(screen_path_) && written;
    if (!sound_path_.empty()) {
      std::ofstream out(sound_path_, std::ios::binary);
      out << sound_log_.str();
      out.close();
      if (!out) written = NotWritten("sound log", sound_path_);
    }
    if (!written) Exit(kExitOutputNotWritten);
  }

 private:
  // The program begins to wait for input: picture it, and end the run if nothing is left to type.
  void StartWaiting() {
    if (!screens_dir_.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "/%04d.%s", ++screens_written_, text_ ? "txt" : "png");
      if (!WriteScreen(screens_dir_ + name)) Exit(kExitOutputNotWritten);
    }
    if (script_->empty()) FinishScript();
  }

  [[noreturn]] void FinishScript() { Exit(kExitScriptUsedUp); }

  // A signal ends the run at the program's next wait, with the code a shell gives for it.
  static void EndIfSignalled() {
    if (const int sig = EndSignals::Caught(); sig != 0) Exit(kExitOnSignal + sig);
  }
  static constexpr int kExitOnSignal = 128;

  void Advance(long ms) {
    now_ += static_cast<std::uint64_t>(ms);
    waited_ += ms;
  }

  // <Close> is the window's close button: unguarded it ends the program as Ctrl+C does.
  void TypeNext() {
    if (script_->front().close && !CloseGuarded()) Exit(0);
    typed_ = script_->front().key;
    script_->pop_front();
    waited_ = 0;
  }

  bool WriteScreen(const std::string& path) {
    const bool text = text_ || kind_ == ProgramKind::Text;
    if (text ? WriteTextDump(path) : WriteScreenPng(path)) return true;
    return NotWritten("screen", path);
  }

  static bool NotWritten(const char* what, const std::string& path) {
    std::fprintf(stderr, "Scripted run: the %s cannot be written to %s.\n", what,
                 QuotedForMessage(path, kShownPath).c_str());
    return false;
  }
  static constexpr std::size_t kShownPath = 200;

  ProgramKind kind_;
  std::unique_ptr<ScriptKeys> script_;
  std::optional<DosKey> typed_;  // typed and not read yet; a key is typed only when none is
  std::uint64_t now_ = 0;
  long waited_ = 0;  // ms spent waiting for input since the last key was typed
  bool polling_ = false;
  bool graphics_ = false;
  bool text_ = false;
  std::string screen_path_, screens_dir_, sound_path_;
  int screens_written_ = 0;
  std::optional<std::uint32_t> seed_;
  std::ostringstream sound_log_;
  EndSignals end_signals_{SIGINT, SIGTERM, SIGHUP};
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(ProgramKind kind, const std::string& script_path) {
  constexpr std::size_t kShownPath = 200;
  const std::string shown = QuotedForMessage(script_path, kShownPath);
  // A FIFO would block the open and a device such as /dev/zero never ends: only a regular file,
  // looked at without waiting on it, is opened as a script.
  std::FILE* regular = nullptr;
  if (int rc = OpenHostFileForReading(script_path, regular); rc != dos::kOk) {
    std::fprintf(stderr, "Key script %s cannot be read%s.\n", shown.c_str(),
                 rc == dos::kFileNotFound ? "" : ": it is not a regular file that may be read");
    return nullptr;
  }
  std::fclose(regular);
  auto in = std::make_unique<std::ifstream>(script_path, std::ios::binary);
  if (!*in) {
    std::fprintf(stderr, "Key script %s cannot be read.\n", shown.c_str());
    return nullptr;
  }
  // The whole script is checked before the program starts, so that a mistake anywhere in it
  // stops the run at once; a script that cannot be read twice is checked as it is typed.
  if (in->tellg() != std::streampos(-1)) {
    KeyScriptReader check(*in);
    while (check.Next()) {
    }
    if (check.failed()) {
      std::fprintf(stderr, "Key script %s: %s.\n", shown.c_str(), check.error().c_str());
      return nullptr;
    }
    in->clear();
    if (!in->seekg(0)) {
      std::fprintf(stderr, "Key script %s cannot be read.\n", shown.c_str());
      return nullptr;
    }
  }
  auto keys = std::make_unique<ScriptKeys>(script_path, std::move(in));
  if (!keys->error().empty()) {
    std::fprintf(stderr, "Key script %s: %s.\n", shown.c_str(), keys->error().c_str());
    return nullptr;
  }
  return std::make_unique<HeadlessBackend>(kind, std::move(keys));
}

}  // namespace platform
