// The music player: plays tunes written as music strings on the loudspeaker.
//
// A music string is note letters A..G (each with at most one accidental "#", "+" or "-", an
// optional length and any number of dots) and the commands L (default length), O (octave),
// T (tempo), P (pause) and M with S, N or L (staccato, normal, legato). Letters count in either
// case; anything else is skipped. The settings outlive each string.
#pragma once

#include <string_view>

namespace toolkit {

struct MusicSettings {
  int octave = 3;          // 0..7
  int default_length = 4;  // 1..64, 4 is a quarter note
  int tempo = 120;         // 32..255 quarter notes per minute
  int articulation = 7;    // eighths of a note's time the tone sounds: 6, 7 or 8
  bool operator==(const MusicSettings&) const = default;
};

// Program start-up: builds the note table and sets the settings to their start values.
void StartMusic();

// Plays the string to its end, blocking. After each note one waiting key code is read and
// thrown away; Ctrl+C (code 3) stops the tone and ends the program with exit code 0.
void PlayTune(std::string_view music);

MusicSettings CurrentMusicSettings();

// The frequency in whole hertz of a note: octave 0..7, semitone 0 (C) .. 11 (B); 12 is the C of
// the next octave. The table reaches G sharp of octave 7; higher notes get the pitch of the same
// formula, 27.5 * 2^(octave + (semitone + 3) / 12), so they sound as written.
int NoteFrequency(int octave, int semitone);

// Note and pause times in ms for a length and number of dots at a tempo and articulation.
struct NoteTimes {
  long long total;     // the note's whole time
  long long sounding;  // how long the tone sounds of it
};
NoteTimes NoteDuration(int length, int dots, int tempo, int articulation);
long long PauseDuration(int length, int dots, int tempo);

}  // namespace toolkit
