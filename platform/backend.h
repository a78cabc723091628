// What a backend provides; the service headers (video, keyboard, speaker, clock, text screen)
// forward to the active one. Only platform/ sees this.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_key.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  virtual bool OpenGraphics(std::string& error) = 0;
  virtual void CloseGraphics() = 0;
  virtual bool OpenTextScreen(std::string& error) = 0;
  virtual void CloseTextScreen() = 0;

  virtual bool KeyPressed() = 0;
  virtual DosKey ReadKey() = 0;  // one whole key; the program side hands out its codes
  virtual bool PollKey(int ms) = 0;

  virtual void SetTone(int hz) = 0;  // 0: silence

  virtual void Delay(int ms) = 0;
  virtual std::uint64_t Ticks() = 0;
  virtual std::uint32_t ClockSeed() = 0;

  // Called once when the program ends, whatever the exit code.
  virtual void Finish(int exit_code) = 0;
};

Backend& ActiveBackend();
// Tests and RunProgram install a backend; nullptr restores none.
void SetActiveBackend(Backend* backend);

}  // namespace platform

#include <memory>

#include "platform/program.h"

namespace platform {

// The backends; each lives in its own file.
std::unique_ptr<Backend> MakeHeadlessBackend(ProgramKind kind, const std::string& script_path);
std::unique_ptr<Backend> MakeSdlBackend();
std::unique_ptr<Backend> MakeTerminalBackend();
std::unique_ptr<Backend> MakeBrowserBackend();  // the browser build's one interactive backend

}  // namespace platform
