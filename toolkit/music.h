// The music player: plays tunes written as music strings (toolkit/music_string.h) on the
// loudspeaker. Its settings outlive each string.
#pragma once

#include <string_view>

#include "toolkit/music_string.h"

namespace toolkit {

// Program start-up: builds the note table and sets the settings to their start values.
void StartMusic();

// Plays the string to its end, blocking. After each note one waiting key code is read and
// thrown away; Ctrl+C (code 3) stops the tone and ends the program with exit code 0.
void PlayTune(std::string_view music);

MusicSettings CurrentMusicSettings();

}  // namespace toolkit
