// Tone timing through the window backend's real audio path: plays a 10 ms click, a 157 ms note
// and a short tune with the music player, with SDL's "disk" audio driver writing the samples to a
// file, then measures every tone in samples. The disk driver writes the callback's samples as
// they are: signed 16-bit, native byte order, mono, at the rate the backend asks for (48 kHz).
//
// Usage: tone_timing [trials] [--late MS]   (default 5 trials); exit code 1 when a length misses by
// 1 ms or more. --late makes every sleep of the backend wake MS late, as on a busy machine.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program_timeline.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "toolkit/music.h"

namespace {

constexpr double kSamplesPerMs = 48.0;  // the backend's sample rate, 48000 Hz

struct Expected {
  const char* what;
  double ms;  // sounding time
  int hz;
};

struct Tone {
  std::size_t start, length;
  double hz;  // from the number of half periods
};

std::vector<Tone> FindTones(const std::vector<std::int16_t>& s) {
  std::vector<Tone> tones;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    std::size_t edges = 0;
    while (j < s.size() && s[j] != 0) {
      if (j > i && (s[j] > 0) != (s[j - 1] > 0)) ++edges;
      ++j;
    }
    tones.push_back({i, j - i,
                     static_cast<double>(edges + 1) / 2.0 /
                         (static_cast<double>(j - i) / (kSamplesPerMs * 1000.0))});
    i = j;
  }
  return tones;
}

// One trial: plays everything through a fresh backend and reads the file back.
std::vector<std::int16_t> PlayTrial(const std::filesystem::path& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto backend = platform::MakeSdlBackend();
  platform::SetActiveBackend(backend.get());
  std::string error;
  if (!platform::OpenGraphics(error)) {
    std::fprintf(stderr, "tone_timing: %s\n", error.c_str());
    std::exit(2);
  }
  platform::KeyPressed();  // the first frame, out of the way
  platform::Delay(100);
  // The error beep's kind of click.
  platform::Sound(1000);
  platform::Delay(10);
  platform::NoSound();
  platform::Delay(300);
  // One note of "l6T255O4C" played legato: its whole 157 ms.
  platform::Sound(523);
  platform::Delay(157);
  platform::NoSound();
  platform::Delay(300);
  // The worked example tune: each note 137 ms sounding, 20 ms silent.
  toolkit::StartMusic();
  toolkit::PlayTune("l6T255O4CDC");
  platform::Delay(100);
  platform::CloseGraphics();
  backend->Finish(0);
  platform::SetActiveBackend(nullptr);

  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--late") == 0 && i + 1 < argc) {
      platform::SetLateWakeups(std::atof(argv[++i]));
    } else {
      trials = std::max(1, std::atoi(argv[i]));
    }
  }
  const Expected expected[] = {{"click 10 ms", 10, 1000},
                               {"note 157 ms", 157, 523},
                               {"tune C 137 ms", 137, 523},
                               {"tune D 137 ms", 137, 587},
                               {"tune C 137 ms", 137, 523}};
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tone_timing_" + std::to_string(getpid()) + ".raw");
  double worst = 0;
  bool complete = true;
  std::printf("%-16s %8s %10s %10s %9s %9s\n", "tone", "trial", "samples", "ms", "error ms",
              "pitch Hz");
  for (int t = 1; t <= trials; ++t) {
    const auto tones = FindTones(PlayTrial(file));
    if (tones.size() != std::size(expected)) {
      std::printf("trial %d: %zu tones found, %zu expected\n", t, tones.size(),
                  std::size(expected));
      complete = false;
      continue;
    }
    for (std::size_t i = 0; i < tones.size(); ++i) {
      const double ms = static_cast<double>(tones[i].length) / kSamplesPerMs;
      const double err = ms - expected[i].ms;
      worst = std::max(worst, std::fabs(err));
      std::printf("%-16s %8d %10zu %10.3f %+9.3f %9.1f\n", expected[i].what, t, tones[i].length, ms,
                  err, tones[i].hz);
    }
    // The silences of the tune: 20 ms each.
    for (std::size_t i = 2; i + 1 < tones.size(); ++i) {
      const double gap =
          static_cast<double>(tones[i + 1].start - tones[i].start - tones[i].length) /
          kSamplesPerMs;
      worst = std::max(worst, std::fabs(gap - 20));
      std::printf("%-16s %8d %10.0f %10.3f %+9.3f %9s\n", "tune gap 20 ms", t, gap * kSamplesPerMs,
                  gap, gap - 20, "-");
    }
  }
  std::filesystem::remove(file);
  std::printf("worst error: %.3f ms (goal: under 1 ms)\n", worst);
  return complete && worst < 1.0 ? 0 : 1;
}
