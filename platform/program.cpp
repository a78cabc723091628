// Backend choice, program end, and the service functions that forward to the active backend.
#include "platform/program.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/settings.h"
#include "platform/speaker.h"

namespace platform {
namespace {

Backend* g_backend = nullptr;
int g_tone = 0;
bool g_close_guard = false;
// The scan code of an extended key whose first code ReadKeyCode has handed out.
std::optional<std::uint8_t> g_second_code;

}  // namespace

Backend& ActiveBackend() {
  if (!g_backend) {
    std::fputs("platform: no backend is active\n", stderr);
    std::abort();
  }
  return *g_backend;
}

void SetActiveBackend(Backend* backend) {
  g_backend = backend;
  g_tone = 0;
  g_second_code.reset();
}

[[noreturn]] void Exit(int code) { throw ExitRequest{code}; }

int RunProgram(ProgramKind kind, int (*main)()) {
  // A file-size limit (ulimit -f) would kill the program in the middle of a save and leave its
  // temporary file behind; ignored, it makes the write fail as a full disk does, and the save
  // cleans up and reports a disk write error.
  ::signal(SIGXFSZ, SIG_IGN);
  LoadSettings();  // a settings line that cannot be used is named before anything is drawn
  std::unique_ptr<Backend> backend;
  if (const std::string script = Setting("TRIVIA_KEYS"); !script.empty()) {
    backend = MakeHeadlessBackend(kind, script);
  } else {
#ifdef __EMSCRIPTEN__
    backend = MakeBrowserBackend();
#else
    backend = kind == ProgramKind::Graphics ? MakeSdlBackend() : MakeTerminalBackend();
#endif
  }
  if (!backend) return kExitBadScript;
  SetActiveBackend(backend.get());
  int code = 0;
  try {
    code = main();
  } catch (const ExitRequest& request) {
    code = request.code;
  } catch (const std::bad_alloc&) {
    std::fputs("Runtime error 203: out of memory\n", stderr);
    code = 203;  // DOS run-time error for an exhausted heap
  }
  try {
    backend->Finish(code);
  } catch (const ExitRequest& request) {
    code = request.code;  // an output of a scripted run that cannot be written
  }
  SetActiveBackend(nullptr);
  return code;
}

int RunProgram(ProgramKind kind, int (*main)(), const ProgramHelp& help, int argc,
               const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  if (const std::optional<int> code = ReadCommandLine(help, args)) return *code;
  const int code = RunProgram(kind, main);
  if (code == dos::kFileNotFound) {
    if (const std::string hint = NoProgramDiskHint(help); !hint.empty()) {
      std::fprintf(stderr, "%s\n", hint.c_str());
    }
  }
  return code;
}

bool KeyPressed() { return g_second_code || ActiveBackend().KeyPressed(); }

std::uint8_t ReadKeyCode() {
  if (g_second_code) {
    const std::uint8_t code = *g_second_code;
    g_second_code.reset();
    return code;
  }
  const DosKey key = ActiveBackend().ReadKey();
  if (!key.extended) return key.code;
  g_second_code = key.code;
  return key::kExtended;
}

DosKey ReadKey() {
  const std::uint8_t code = ReadKeyCode();
  if (code != key::kExtended) return {false, code};
  return {true, ReadKeyCode()};
}

void FlushKeys() {
  while (KeyPressed()) ReadKeyCode();
}

bool PollKey(int ms) { return g_second_code || ActiveBackend().PollKey(ms); }
void SetCloseGuard(bool on) { g_close_guard = on; }
bool CloseGuarded() { return g_close_guard; }

void Sound(int hz) {
  if (hz < 0) hz = 0;
  if (hz == g_tone) return;  // the speaker only changes when the tone does
  g_tone = hz;
  ActiveBackend().SetTone(hz);
}
void NoSound() { Sound(0); }

void Delay(int ms) {
  if (ms > 0) ActiveBackend().Delay(ms);
}
std::uint64_t Ticks() { return ActiveBackend().Ticks(); }
std::uint32_t ClockSeed() { return ActiveBackend().ClockSeed(); }

}  // namespace platform
