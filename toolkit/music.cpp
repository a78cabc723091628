#include "toolkit/music.h"

#include <algorithm>
#include <climits>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/speaker.h"

namespace toolkit {
namespace {

constexpr int kCtrlCExitCode = 0;  // Ctrl+C during a tune ends the game as "Quit" does

MusicSettings g_settings;

void Wait(long long ms) {
  while (ms > 0) {
    const int step = static_cast<int>(std::min<long long>(ms, INT_MAX));
    platform::Delay(step);
    ms -= step;
  }
}

// Uses up one waiting key code, if any: true when it was Ctrl+C. Codes are taken one at a time,
// so an extended key takes two notes, and its scan code is compared as a code of its own.
bool CtrlCTyped() {
  return platform::KeyPressed() && platform::ReadKeyCode() == platform::key::kCtrlC;
}

// Sounds one note or pause. True when Ctrl+C was typed during a note.
bool Sound(const TuneStep& step) {
  if (step.kind == TuneStep::Kind::kPause) {
    platform::NoSound();
    Wait(step.total);
    return false;
  }
  platform::Sound(step.hz);
  Wait(step.sounding);
  if (step.total != step.sounding) {
    platform::NoSound();
    Wait(step.total - step.sounding);
  }
  return CtrlCTyped();
}

}  // namespace

void StartMusic() {
  BuildNoteTable();
  g_settings = MusicSettings{};
}

MusicSettings CurrentMusicSettings() { return g_settings; }

void PlayTune(std::string_view music) {
  MusicStringReader tune(music, g_settings);
  for (TuneStep step; tune.Next(step);) {
    if (Sound(step)) {  // the one way a tune ends the program
      platform::NoSound();
      platform::Exit(kCtrlCExitCode);
    }
  }
  platform::NoSound();
}

}  // namespace toolkit
