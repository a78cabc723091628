// A machine without a sound device: the program says so in one line of its own. The sound
// libraries under SDL write their own complaints to stderr as SDL tries each device (ALSA alone
// some eight lines); those are silenced here.
#pragma once

namespace platform::sdl {

// Call before SDL's audio starts. Sets ALSA's error handler to one that says nothing, in the
// ALSA library SDL then loads (the same one), when there is one.
void QuietSoundLibraries();

}  // namespace platform::sdl
