// Fullscreen where no window manager carries it out.
//
// SDL makes a window fullscreen by asking the window manager (on X11, the _NET_WM_STATE request
// of the desktop standards) and takes the screen's size as the window's at once. Under a bare
// X server, or a window manager that does not know the request, the window keeps its size and
// the picture, laid out for the screen, is cut off. There the backend places the window itself.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Whether a window manager that makes windows fullscreen is running for the window's display;
// true for anything but X11 (other systems' compositors do it themselves).
bool WindowManagerRunning(SDL_Window* window);

// Moves and sizes the window on its X server directly (X11 only; elsewhere nothing). The server
// then reports the new size, which SDL takes as the window's.
void PlaceWindow(SDL_Window* window, int x, int y, int w, int h);

}  // namespace platform::sdl
