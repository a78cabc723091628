// Signals that end a program at its next wait rather than at once: a closed terminal (SIGHUP),
// kill (SIGTERM), Ctrl+C (SIGINT). Whatever the program is doing when one comes, a save above
// all, is done first, so no temporary file is left behind and no file is cut short.
#pragma once

#include <signal.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace platform {

// Catches the signals while it lives, each unless it was ignored when the program started (as
// nohup asks for SIGHUP); the handlers before are put back at the end. Interrupted system calls
// restart, so a write in progress goes on. One lives at a time.
class EndSignals {
 public:
  explicit EndSignals(std::initializer_list<int> signals);
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The signal caught since then, or 0. Waits look here and end the program.
  static int Caught();

 private:
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace platform
