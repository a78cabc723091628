#include "platform/sdl_window_watch.h"

#include <SDL_syswm.h>

namespace platform::sdl {
namespace {

using SetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);

// Xlib calls its error handler without any context of ours, so the watch is process-wide;
// there is one window.
struct Watch {
  void* xlib = nullptr;
  SetErrorHandlerFn set_error_handler = nullptr;
  XErrorHandler previous = nullptr;
  Window window = 0;  // 0 until the window exists
  bool destroyed = false;
};
Watch g_watch;

// Runs inside Xlib: it only takes note; the backend ends the program at its next look at the
// events. Window ids belong to the server, so an error naming the window counts on any of
// SDL's connections (it also wakes waits by sending events to the window on a second one).
// Once the window is gone every error is an echo of that - SDL's teardown names the window
// again - and is dropped.
extern "C" int OnXError(Display* display, XErrorEvent* error) {
  const bool about_window = g_watch.window != 0 &&
                            (error->error_code == BadWindow || error->error_code == BadDrawable) &&
                            error->resourceid == g_watch.window;
  if (about_window || g_watch.destroyed) {
    g_watch.destroyed = true;
    return 0;
  }
  return g_watch.previous ? g_watch.previous(display, error) : 0;
}

}  // namespace

void StartWindowWatch() {
  StopWindowWatch();
  // The Xlib SDL talks through: SDL links it, or opens it by this name when video starts.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return;
  auto set = reinterpret_cast<SetErrorHandlerFn>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
  if (!set) {
    SDL_UnloadObject(xlib);
    return;
  }
  g_watch = {xlib, set, nullptr, 0, false};
  g_watch.previous = set(OnXError);
}

void WatchWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!g_watch.xlib || !window || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  g_watch.window = info.info.x11.window;
  g_watch.destroyed = false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void StopWindowWatch() {
  if (!g_watch.xlib) return;
  if (g_watch.window != 0) SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
  // Back to the handler before ours, unless another has replaced ours meanwhile.
  const XErrorHandler current = g_watch.set_error_handler(g_watch.previous);
  if (current != OnXError) g_watch.set_error_handler(current);
  SDL_UnloadObject(g_watch.xlib);
  g_watch = {};
}

bool WindowDestroyed(const SDL_Event& event) {
  if (event.type == SDL_SYSWMEVENT && g_watch.window != 0 && event.syswm.msg &&
      event.syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == g_watch.window) {
      g_watch.destroyed = true;
    }
  }
  return g_watch.destroyed;
}

bool WindowDestroyed() { return g_watch.destroyed; }

}  // namespace platform::sdl
