/*
 * A handler records just the latest signal's number, which Caught returns until the object's
 * destructor restores the saved actions.
 */
#include "platform/end_signals.h"

namespace platform {
namespace {

volatile sig_atomic_t g_caught = 0;

extern "C" void NoteEndSignal(int sig) { g_caught = sig; }

}  // namespace

EndSignals::EndSignals(std::initializer_list<int> signals) {
  // Cleared before the first handler goes in, so a signal arriving during the loop is kept.
  g_caught = 0;
  for (const int sig : signals) {
    struct sigaction current {};
    if (::sigaction(sig, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = NoteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Skipped signals are not saved, so the destructor leaves them alone.
    if (::sigaction(sig, &action, &current) == 0) previous_.emplace_back(sig, current);
  }
}

EndSignals::~EndSignals() {
  for (const auto& [sig, action] : previous_) ::sigaction(sig, &action, nullptr);
  g_caught = 0;
}

int EndSignals::Caught() { return g_caught; }

}  // namespace platform
