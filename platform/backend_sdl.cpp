// The real machine: an SDL window, keyboard and audio.
#include "platform/backend.h"

namespace platform {

// Not built yet.
std::unique_ptr<Backend> MakeSdlBackend() { return nullptr; }

}  // namespace platform
