/*
 * Answers whether the window's X server has a window manager that can make windows fullscreen, and
 * moves and sizes the window directly where none can. Both public functions first get the X11
 * display and window id from SDL and a table of Xlib functions loaded at run time. The query then
 * reads two property lists from the root window, while the placement sends its requests and
 * flushes them. Without X11 or a complete table, the query answers true and the placement does
 * nothing.
 */
#include "platform/sdl/window_place.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <type_traits>

namespace platform::sdl {
namespace {

// The few Xlib calls needed, from the Xlib SDL itself uses: the backend links no X library.
struct Xlib {
  void* library = nullptr;
  Atom (*intern_atom)(Display*, const char*, Bool) = nullptr;
  int (*get_window_property)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                             unsigned long*, unsigned long*, unsigned char**) = nullptr;
  int (*free)(void*) = nullptr;
  int (*move_resize_window)(Display*, Window, int, int, unsigned, unsigned) = nullptr;
  int (*raise_window)(Display*, Window) = nullptr;
  int (*flush)(Display*) = nullptr;
  Window (*default_root_window)(Display*) = nullptr;
};

// Loaded once, on the first call, and a failure is remembered too: every later call then gives
// null without another try. The library is never unloaded after success, since the pointers lead
// into it.
const Xlib* TheXlib() {
  static const Xlib xlib = [] {
    Xlib x;
    x.library = SDL_LoadObject("libX11.so.6");
    if (!x.library) return x;
    auto load = [&x](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          SDL_LoadFunction(x.library, name));
      return function != nullptr;
    };
    const bool all = load(x.intern_atom, "XInternAtom") &&
                     load(x.get_window_property, "XGetWindowProperty") && load(x.free, "XFree") &&
                     load(x.move_resize_window, "XMoveResizeWindow") &&
                     load(x.raise_window, "XRaiseWindow") && load(x.flush, "XFlush") &&
                     load(x.default_root_window, "XDefaultRootWindow");
    // All or nothing: callers test only the table itself, so a single missing function empties it
    // and no null pointer is ever called.
    if (!all) {
      SDL_UnloadObject(x.library);
      x = {};
    }
    return x;
  }();
  return xlib.library ? &xlib : nullptr;
}

// SDL reads the version field to see which layout of the struct the caller has, so it must be
// filled in before the call. The outputs count only when this returns true.
bool X11Of(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return display != nullptr;
}

// A property of the root window that lists 32-bit values (atoms, windows), handed to `use`.
template <typename Use>
void ReadRootList(const Xlib& x, Display* display, const char* name, Atom type, Use use) {
  const Atom property = x.intern_atom(display, name, True);
  if (property == None) return;  // no client ever named it: nobody set it
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  constexpr long kMostValues = 1024;  // the standards' atoms are a few dozen
  if (x.get_window_property(display, x.default_root_window(display), property, 0, kMostValues,
                            False, type, &actual, &format, &count, &after, &data) != Success) {
    return;
  }
  if (data && actual == type && format == 32) {
    // Xlib hands 32-bit values as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    // With format 32 each value takes a whole long, 8 bytes where long has 64 bits, so stepping by
    // 4 bytes would misread the list.
    use(values, static_cast<std::size_t>(std::min<unsigned long>(count, kMostValues)));
  }
  if (data) x.free(data);
}

}  // namespace

bool WindowManagerRunning(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, display, xwindow)) return true;
  const Xlib* x = TheXlib();
  if (!x) return true;  // nothing to do it with: leave it to SDL
  bool checked = false;
  ReadRootList(*x, display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW,
               [&](const unsigned long*, std::size_t count) { checked = count >= 1; });
  if (!checked) return false;
  const Atom fullscreen = x->intern_atom(display, "_NET_WM_STATE_FULLSCREEN", True);
  bool supported = false;
  ReadRootList(
      *x, display, "_NET_SUPPORTED", XA_ATOM, [&](const unsigned long* atoms, std::size_t count) {
        supported =
            fullscreen != None && std::find(atoms, atoms + count, fullscreen) != atoms + count;
      });
  return supported;
}

void PlaceWindow(SDL_Window* window, int x, int y, int w, int h) {
  Display* display = nullptr;
  Window xwindow = 0;
  const Xlib* xlib = TheXlib();
  // A negative size would turn into a huge one in the unsigned casts below (-1 becomes
  // 4294967295), and X refuses a size of zero.
  if (!xlib || !X11Of(window, display, xwindow) || w <= 0 || h <= 0) return;
  xlib->move_resize_window(display, xwindow, x, y, static_cast<unsigned>(w),
                           static_cast<unsigned>(h));
  xlib->raise_window(display, xwindow);
  // Xlib only queues the two requests, and neither waits for a reply; the flush sends them now.
  xlib->flush(display);
}

}  // namespace platform::sdl
