#include "toolkit/music_string.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace toolkit {
namespace {

constexpr double kLowestA = 27.5;        // Hz of the A below octave 0's C
constexpr int kSemitonesFromA = 3;       // C lies three semitones above that A
constexpr int kOctaves = 8;              // octaves 0..7
constexpr int kTableNotes = 7 * 12 + 9;  // octaves 0..6 whole, octave 7 from C to G sharp

constexpr int kMaxOctave = 7;
constexpr int kMinLength = 1, kMaxLength = 64;
constexpr int kMinTempo = 32, kMaxTempo = 255;
constexpr int kStaccato = 6, kNormal = 7, kLegato = 8;
constexpr int kEighths = 8;
constexpr long long kWholeNoteMs = 240;  // 240000 ms per minute / 1000 per note unit
constexpr long long kBaseDuration = 1000;
// Numbers and dotted durations stop growing here; no tune comes near, and nothing overflows.
constexpr long long kNumberLimit = 1'000'000;
constexpr long long kDurationLimit = 1'000'000'000'000;

// Semitone of each letter A..G, counted from C.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

int FormulaFrequency(int note) {
  return static_cast<int>(std::lround(kLowestA * std::exp2((note + kSemitonesFromA) / 12.0)));
}

const std::array<int, kTableNotes>& NoteTable() {
  static const std::array<int, kTableNotes> table = [] {
    std::array<int, kTableNotes> t{};
    for (int k = 0; k < kTableNotes; ++k) t[static_cast<std::size_t>(k)] = FormulaFrequency(k);
    return t;
  }();
  return table;
}

// Rounds num / den (both positive) to the nearest whole number, halves away from zero.
long long RoundedQuotient(long long num, long long den) { return (2 * num + den) / (2 * den); }

long long DottedDuration(int dots) {
  long long d = kBaseDuration;
  for (int i = 0; i < dots && d < kDurationLimit; ++i) d += d / 2;
  return std::min(d, kDurationLimit);
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void BuildNoteTable() { (void)NoteTable(); }

int NoteFrequency(int octave, int semitone) {
  const int note = std::clamp(octave, 0, kOctaves - 1) * 12 + semitone;
  if (note >= 0 && note < kTableNotes) return NoteTable()[static_cast<std::size_t>(note)];
  return FormulaFrequency(note);
}

NoteTimes NoteDuration(int length, int dots, int tempo, int articulation) {
  const long long total = RoundedQuotient(DottedDuration(dots) * kWholeNoteMs,
                                          static_cast<long long>(tempo) * std::max(length, 1));
  const long long sounding = RoundedQuotient(total * articulation, kEighths);
  return {total, sounding};
}

long long PauseDuration(int length, int dots, int tempo) {
  return (kWholeNoteMs / std::max(length, 1)) * (DottedDuration(dots) / tempo);
}

bool MusicStringReader::DigitNext() const {
  return !Done() && text_[pos_] >= '0' && text_[pos_] <= '9';
}

// A run of digits; 0 when none follows.
int MusicStringReader::Number() {
  long long v = 0;
  while (DigitNext()) v = std::min(v * 10 + (Take() - '0'), kNumberLimit);
  return static_cast<int>(v);
}

int MusicStringReader::Dots() {
  int n = 0;
  for (; NextIs('.'); ++n) ++pos_;
  return n;
}

TuneStep MusicStringReader::Note(char letter) {
  int semitone = kLetterSemitone[static_cast<std::size_t>(letter - 'A')];
  if (NextIs('#') || NextIs('+')) {
    ++pos_;
    ++semitone;  // B sharp becomes the next octave's C
  } else if (NextIs('-')) {
    ++pos_;
    if (letter != 'C' && letter != 'F') --semitone;  // C flat and F flat sound unchanged
  }
  int length = settings_.default_length;
  if (DigitNext()) {
    length = Number();
    if (length == 0) length = settings_.default_length;  // a length of 0 has no duration
  }
  const int dots = Dots();
  const NoteTimes t = NoteDuration(length, dots, settings_.tempo, settings_.articulation);
  return {TuneStep::Kind::kNote, NoteFrequency(settings_.octave, semitone), t.total, t.sounding};
}

TuneStep MusicStringReader::Pause() {
  int length = Number();
  if (length < kMinLength || length > kMaxLength) length = settings_.default_length;
  const int dots = Dots();
  return {TuneStep::Kind::kPause, 0, PauseDuration(length, dots, settings_.tempo), 0};
}

bool MusicStringReader::Next(TuneStep& step) {
  const MusicSettings start;
  while (!Done()) {
    const char c = Upper(Take());
    switch (c) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': step = Note(c); return true;
      case 'P': step = Pause(); return true;
      case 'L': {
        const int n = Number();
        settings_.default_length = (n >= kMinLength && n <= kMaxLength) ? n : start.default_length;
        break;
      }
      case 'O': {
        const int n = Number();
        settings_.octave = n <= kMaxOctave ? n : start.octave;
        break;
      }
      case 'T': {
        const int n = Number();
        settings_.tempo = (n >= kMinTempo && n <= kMaxTempo) ? n : start.tempo;
        break;
      }
      case 'M':
        if (!Done()) {
          switch (Upper(Take())) {
            case 'S': settings_.articulation = kStaccato; break;
            case 'N': settings_.articulation = kNormal; break;
            case 'L': settings_.articulation = kLegato; break;
            default: break;
          }
        }
        break;
      default: break;  // blanks, stray digits and anything else
    }
  }
  return false;
}

}  // namespace toolkit
