#include "platform/sdl/window_watch.h"

#include <SDL_syswm.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace platform::sdl {
namespace {

using SetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler);
// XSetIOErrorExitHandler, which Xlib has had since 1.7; spelt out, as older headers lack its type.
using IOErrorExitFn = void (*)(Display*, void*);
using SetIOErrorExitHandlerFn = void (*)(Display*, IOErrorExitFn, void*);
using PutBackEventFn = int (*)(Display*, XEvent*);

// Xlib calls its error handlers without any context of ours, so the watch is process-wide;
// there is one window.
struct Watch {
  void* xlib = nullptr;
  SetErrorHandlerFn set_error_handler = nullptr;
  XErrorHandler previous = nullptr;
  SetIOErrorHandlerFn set_io_error_handler = nullptr;
  XIOErrorHandler previous_io = nullptr;
  SetIOErrorExitHandlerFn set_io_error_exit_handler = nullptr;  // null in an older Xlib
  PutBackEventFn put_back_event = nullptr;
  Display* display = nullptr;  // the window's connection, once it goes on after a loss
  Window window = 0;           // 0 until the window exists
  bool destroyed = false;
  bool connection_lost = false;  // the window's connection is gone
};
Watch g_watch;

// The connection to the X server is gone (the server ended, or xkill cut it): the window with
// it, so the program ends as a closed window does. Xlib calls this first, then the connection's
// exit handler, whose default ends the process with code 1. The window's connection has one of
// ours, which returns: Xlib then answers every call on the dead connection at once, and the
// backend ends the program at its next look at the events. Any other connection (SDL wakes
// waits from other threads through a second one, which it closes last) can only end the
// process here, as a closed window would, before Xlib's exit with code 1.
extern "C" int OnXIOError(Display* display) {
  g_watch.destroyed = true;
  if (display != nullptr && display == g_watch.display) {
    g_watch.connection_lost = true;
    return 0;
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

// The window's connection goes on. To SDL's wait for events it now reads as ready at once, with
// nothing to read, so the wait would spin until its time is up: the window's destruction, queued
// on the connection (no request: Xlib has unlocked it for us), ends the wait at once, as another
// client's destroying the window does.
extern "C" void GoOnAfterIOError(Display* display, void*) {
  if (!g_watch.put_back_event || g_watch.window == 0) return;
  XEvent gone{};
  gone.xdestroywindow.type = DestroyNotify;
  gone.xdestroywindow.display = display;
  gone.xdestroywindow.event = g_watch.window;
  gone.xdestroywindow.window = g_watch.window;
  g_watch.put_back_event(display, &gone);
}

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
  auto set_io = reinterpret_cast<SetIOErrorHandlerFn>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
  auto put_back = reinterpret_cast<PutBackEventFn>(SDL_LoadFunction(xlib, "XPutBackEvent"));
  if (!set || !set_io || !put_back) {
    SDL_UnloadObject(xlib);
    return;
  }
  g_watch = {};
  g_watch.xlib = xlib;
  g_watch.set_error_handler = set;
  g_watch.set_io_error_handler = set_io;
  g_watch.put_back_event = put_back;
  g_watch.set_io_error_exit_handler =
      reinterpret_cast<SetIOErrorExitHandlerFn>(SDL_LoadFunction(xlib, "XSetIOErrorExitHandler"));
  SDL_ClearError();  // a missing XSetIOErrorExitHandler is no error of the program's
  g_watch.previous = set(OnXError);
  g_watch.previous_io = set_io(OnXIOError);
  // A write to a server that is gone raises SIGPIPE, which would end the program before Xlib
  // sees the loss. It stays ignored, as the printer's pipe has it: a failed write says enough.
  ::signal(SIGPIPE, SIG_IGN);
}

void WatchWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!g_watch.xlib || !window || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  WatchConnection(info.info.x11.display, info.info.x11.window);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WatchConnection(Display* display, Window window) {
  static_assert(std::is_same_v<Window, unsigned long>);
  if (!g_watch.xlib) return;
  g_watch.window = window;
  g_watch.destroyed = false;
  if (g_watch.set_io_error_exit_handler && display) {
    g_watch.set_io_error_exit_handler(display, GoOnAfterIOError, nullptr);
    g_watch.display = display;
  }
}

void StopWindowWatch() {
  if (!g_watch.xlib) return;
  if (g_watch.window != 0) SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
  // Back to the handlers before ours, unless others have replaced ours meanwhile. The window's
  // connection is closed by now, and its exit handler with it.
  const XErrorHandler current = g_watch.set_error_handler(g_watch.previous);
  if (current != OnXError) g_watch.set_error_handler(current);
  const XIOErrorHandler current_io = g_watch.set_io_error_handler(g_watch.previous_io);
  if (current_io != OnXIOError) g_watch.set_io_error_handler(current_io);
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

bool ConnectionLost() { return g_watch.connection_lost; }

}  // namespace platform::sdl
