#include "platform/sdl/sound_quiet.h"

#include <SDL.h>

namespace platform::sdl {
namespace {

// snd_lib_error_handler_t, spelt out: the backend builds without ALSA's headers.
extern "C" void SayNothing(const char*, int, const char*, int, const char*, ...) {}
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandlerFn = int (*)(ErrorHandler);

}  // namespace

void QuietSoundLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  // Kept loaded for the rest of the run, so the handler stays set whenever SDL loads ALSA.
  void* alsa = SDL_LoadObject("libasound.so.2");
  if (!alsa) {
    SDL_ClearError();  // no ALSA here: nothing to silence, and no error of the program's
    return;
  }
  if (auto set = reinterpret_cast<SetErrorHandlerFn>(
          SDL_LoadFunction(alsa, "snd_lib_error_set_handler"))) {
    set(SayNothing);
  }
}

}  // namespace platform::sdl
