#include "toolkit/music.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/speaker.h"

namespace toolkit {
namespace {

constexpr double kLowestA = 27.5;     // Hz of the A below octave 0's C
constexpr int kSemitonesFromA = 3;    // C lies three semitones above that A
constexpr int kOctaves = 8;           // octaves 0..7
constexpr int kTableNotes = 7 * 12 + 9;  // octaves 0..6 whole, octave 7 from C to G sharp

constexpr int kMaxOctave = 7;
constexpr int kStartOctave = 3;
constexpr int kMinLength = 1, kMaxLength = 64, kStartLength = 4;
constexpr int kMinTempo = 32, kMaxTempo = 255, kStartTempo = 120;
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

MusicSettings g_settings;

// Rounds num / den (both positive) to the nearest whole number, halves away from zero.
long long RoundedQuotient(long long num, long long den) { return (2 * num + den) / (2 * den); }

long long DottedDuration(int dots) {
  long long d = kBaseDuration;
  for (int i = 0; i < dots && d < kDurationLimit; ++i) d += d / 2;
  return std::min(d, kDurationLimit);
}

void Wait(long long ms) {
  while (ms > 0) {
    const int step = static_cast<int>(std::min<long long>(ms, INT_MAX));
    platform::Delay(step);
    ms -= step;
  }
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class TuneReader {
 public:
  explicit TuneReader(std::string_view text) : text_(text) {}
  bool Done() const { return pos_ >= text_.size(); }
  char Next() { return text_[pos_++]; }
  bool NextIs(char c) const { return !Done() && text_[pos_] == c; }
  bool DigitNext() const { return !Done() && IsDigit(text_[pos_]); }
  // A run of digits; 0 when none follows.
  int Number() {
    long long v = 0;
    while (DigitNext()) v = std::min(v * 10 + (Next() - '0'), kNumberLimit);
    return static_cast<int>(v);
  }
  int Dots() {
    int n = 0;
    while (NextIs('.')) {
      ++pos_;
      ++n;
    }
    return n;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// After a note: one waiting key code is used up; Ctrl+C ends the program.
void CheckKey() {
  if (!platform::KeyPressed()) return;
  if (platform::ReadKey() == platform::key::kCtrlC) {
    platform::NoSound();
    platform::Exit(0);
  }
}

void PlayNote(TuneReader& tune, char letter) {
  int semitone = kLetterSemitone[static_cast<std::size_t>(letter - 'A')];
  if (tune.NextIs('#') || tune.NextIs('+')) {
    tune.Next();
    ++semitone;  // B sharp becomes the next octave's C
  } else if (tune.NextIs('-')) {
    tune.Next();
    if (letter != 'C' && letter != 'F') --semitone;  // C flat and F flat sound unchanged
  }
  int length = g_settings.default_length;
  if (tune.DigitNext()) {
    length = tune.Number();
    if (length == 0) length = g_settings.default_length;  // a length of 0 has no duration
  }
  const int dots = tune.Dots();
  const NoteTimes t = NoteDuration(length, dots, g_settings.tempo, g_settings.articulation);
  platform::Sound(NoteFrequency(g_settings.octave, semitone));
  Wait(t.sounding);
  if (t.total != t.sounding) {
    platform::NoSound();
    Wait(t.total - t.sounding);
  }
  CheckKey();
}

void PlayPause(TuneReader& tune) {
  int length = tune.Number();
  if (length < kMinLength || length > kMaxLength) length = g_settings.default_length;
  const int dots = tune.Dots();
  platform::NoSound();
  Wait(PauseDuration(length, dots, g_settings.tempo));
}

}  // namespace

void StartMusic() {
  (void)NoteTable();
  g_settings = MusicSettings{kStartOctave, kStartLength, kStartTempo, kNormal};
}

MusicSettings CurrentMusicSettings() { return g_settings; }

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

void PlayTune(std::string_view music) {
  TuneReader tune(music);
  while (!tune.Done()) {
    const char c = Upper(tune.Next());
    switch (c) {
      case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G':
        PlayNote(tune, c);
        break;
      case 'L': {
        const int n = tune.Number();
        g_settings.default_length = (n >= kMinLength && n <= kMaxLength) ? n : kStartLength;
        break;
      }
      case 'O': {
        const int n = tune.Number();
        g_settings.octave = n <= kMaxOctave ? n : kStartOctave;
        break;
      }
      case 'T': {
        const int n = tune.Number();
        g_settings.tempo = (n >= kMinTempo && n <= kMaxTempo) ? n : kStartTempo;
        break;
      }
      case 'P':
        PlayPause(tune);
        break;
      case 'M':
        if (!tune.Done()) {
          switch (Upper(tune.Next())) {
            case 'S': g_settings.articulation = kStaccato; break;
            case 'N': g_settings.articulation = kNormal; break;
            case 'L': g_settings.articulation = kLegato; break;
            default: break;
          }
        }
        break;
      default:
        break;  // blanks, stray digits and anything else
    }
  }
  platform::NoSound();
}

}  // namespace toolkit
