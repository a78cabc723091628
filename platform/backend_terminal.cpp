// The text screen in the terminal the program was started from.
#include "platform/backend.h"

namespace platform {

// Not built yet.
std::unique_ptr<Backend> MakeTerminalBackend() { return nullptr; }

}  // namespace platform
