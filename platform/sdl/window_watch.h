// A window that another X client destroys (xdotool windowclose, a window manager gone wrong)
// must end the program as closing the window does, with code 0.
//
// SDL 2 reports no event of its own for such a window, and at the first request that still
// names it the X server answers with an error, which SDL hands on to Xlib's default handler:
// "X Error of failed request: BadWindow" and exit code 1, which the launcher would read as a
// request for the editor. While a window is watched, errors about it are taken as word that it
// is gone, and so is its DestroyNotify, which SDL passes on as SDL_SYSWMEVENT.
//
// So is a connection to the X server that is lost (the server ended, or xkill cut the
// program's connection): Xlib's default ends the program with code 1 there too.
//
// Other video drivers have no such thing to watch: there the watch never sees anything.
#pragma once

#include <SDL.h>

struct _XDisplay;  // Xlib's Display, kept out of the backend's sight

namespace platform::sdl {

// Call before the video subsystem starts: SDL's X11 driver hands every error on to the handler
// it found, and puts that handler back when video ends, before it closes its connections
// (whose last answers may still hold errors about the window).
void StartWindowWatch();

// Call right after the window is created.
void WatchWindow(SDL_Window* window);

// What WatchWindow does with the window's X connection and id; tests call it with their own.
void WatchConnection(_XDisplay* display, unsigned long window);

// Call after the video subsystem has quit.
void StopWindowWatch();

// Whether the watched window is gone: `event` is its destruction, or that was learnt before.
bool WindowDestroyed(const SDL_Event& event);
bool WindowDestroyed();

// Whether the window's connection to the X server is lost. Requests on it then fail at once, but
// SDL waits for the answer to some (the window's unmapping as it is destroyed) without end: the
// window and the video subsystem must be left alone, for the end of the process to take.
bool ConnectionLost();

}  // namespace platform::sdl
