// Music strings, read into the notes and pauses they stand for. Nothing here makes a sound,
// waits or looks at the keyboard: the player (toolkit/music.h) does that.
//
// A music string is note letters A..G (each with at most one accidental "#", "+" or "-", an
// optional length and any number of dots) and the commands L (default length), O (octave),
// T (tempo), P (pause) and M with S, N or L (staccato, normal, legato). Letters count in either
// case; anything else is skipped.
#pragma once

#include <cstddef>
#include <string_view>

namespace toolkit {

// The settings a string leaves for the next one. The member values are the start values.
struct MusicSettings {
  int octave = 3;          // 0..7
  int default_length = 4;  // 1..64, 4 is a quarter note
  int tempo = 120;         // 32..255 quarter notes per minute
  int articulation = 7;    // eighths of a note's time the tone sounds: 6, 7 or 8
  bool operator==(const MusicSettings&) const = default;
};

// Builds the note table now; otherwise the first note builds it.
void BuildNoteTable();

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

// One sound of a tune. A note sounds `hz` for `sounding` ms, then is silent for the rest of
// `total`; when the two are equal (legato) the tone runs on into what follows. A pause is
// silence for `total` ms.
struct TuneStep {
  enum class Kind { kNote, kPause };
  Kind kind = Kind::kNote;
  int hz = 0;
  long long total = 0;
  long long sounding = 0;
  bool operator==(const TuneStep&) const = default;
};

// Reads a music string from left to right. The setting commands change `settings` as they are
// passed, so a note or pause uses the settings in force at its place in the string.
class MusicStringReader {
 public:
  MusicStringReader(std::string_view music, MusicSettings& settings)
      : text_(music), settings_(settings) {}

  // The next note or pause; false once the string is used up.
  bool Next(TuneStep& step);

 private:
  bool Done() const { return pos_ >= text_.size(); }
  char Take() { return text_[pos_++]; }
  bool NextIs(char c) const { return !Done() && text_[pos_] == c; }
  bool DigitNext() const;
  int Number();
  int Dots();
  TuneStep Note(char letter);
  TuneStep Pause();

  std::string_view text_;
  std::size_t pos_ = 0;
  MusicSettings& settings_;
};

}  // namespace toolkit
