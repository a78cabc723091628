// The window backend for real, in-process, on SDL's offscreen video driver and disk audio driver
// (no display or sound card needed): keys pushed as SDL events come back as DOS codes, F12
// writes the screen, closing the window ends the program, tones reach the audio file.
#include <SDL.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/png_io.h"
#include "platform/settings.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "tests/support/dos_key_print.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

void PushKeyDown(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// What SDL sends for a printable key: the key-down, then its character as text.
void PushTyped(SDL_Keycode sym, std::uint16_t mod, const char* text) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.sym = sym;
  down.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  SDL_Event text_event{};
  text_event.type = SDL_TEXTINPUT;
  SDL_strlcpy(text_event.text.text, text, sizeof text_event.text.text);
  ASSERT_EQ(SDL_PushEvent(&text_event), 1);
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&up), 1);
}

// The codes of the keys waiting, as DOS hands them out: an extended key is 0 and its scan code.
std::vector<int> ReadAll() {
  std::vector<int> codes;
  while (platform::KeyPressed()) codes.push_back(platform::ReadKeyCode());
  return codes;
}

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Software drawing only: the GL libraries SDL would otherwise load leak at unload, which
    // the leak checker of sanitizer builds reports.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (scratch_ / "audio.raw").c_str(), 1);
    setenv("TRIVIA_SCREENSHOT_DIR", scratch_.path().c_str(), 1);
    setenv("TRIVIA_READY_FILE", (scratch_ / "ready").c_str(), 1);
    unsetenv("TRIVIA_ASPECT");
    backend_ = platform::MakeSdlBackend();
    ASSERT_TRUE(backend_);
    platform::SetActiveBackend(backend_.get());
    std::string error;
    ASSERT_TRUE(platform::OpenGraphics(error)) << error;
  }

  void TearDown() override { Finish(); }

  void Finish() {
    if (!backend_) return;
    platform::CloseGraphics();
    backend_->Finish(0);
    platform::SetActiveBackend(nullptr);
    backend_.reset();
  }

  ScratchDir scratch_;
  std::unique_ptr<platform::Backend> backend_;
};

TEST_F(SdlBackendTest, KeysComeBackAsDosCodes) {
  PushKeyDown(SDLK_RETURN);
  PushKeyDown(SDLK_F1);
  PushKeyDown(SDLK_TAB, KMOD_LSHIFT);
  PushTyped(SDLK_s, KMOD_LALT, "s");  // the stray text of Alt+S must not become an "s"
  PushTyped(SDLK_a, KMOD_LSHIFT, "A");
  PushTyped(SDLK_1, KMOD_LSHIFT, "!");
  PushKeyDown(SDLK_HOME, KMOD_LCTRL);
  PushKeyDown(SDLK_c, KMOD_LCTRL);
  PushKeyDown(SDLK_ESCAPE);
  PushKeyDown(SDLK_LSHIFT);  // a modifier alone gives nothing
  EXPECT_EQ(ReadAll(), (std::vector<int>{13, 0, 59, 0, 15, 0, 31, 'A', '!', 0, 119, 3, 27}));

  // A wait with a time limit ends as soon as a key is there.
  EXPECT_FALSE(platform::PollKey(0));
  PushTyped(SDLK_x, KMOD_NONE, "x");
  EXPECT_TRUE(platform::PollKey(60000));
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, 'x'}));
  EXPECT_FALSE(platform::KeyPressed());
}

TEST_F(SdlBackendTest, KeyBufferHoldsSixteenKeystrokes) {
  for (char c = 'a'; c <= 't'; ++c) {
    const char text[2] = {c, 0};
    PushTyped(SDLK_a + (c - 'a'), KMOD_NONE, text);
  }
  PushKeyDown(SDLK_DOWN);  // lost too: the buffer is full
  std::vector<int> expected;
  for (char c = 'a'; c <= 'p'; ++c) expected.push_back(c);
  EXPECT_EQ(ReadAll(), expected);
  // An extended key counts as one keystroke, read as two codes.
  for (int i = 0; i < 16; ++i) PushKeyDown(SDLK_UP);
  EXPECT_EQ(ReadAll().size(), 32u);
}

TEST_F(SdlBackendTest, F12SavesTheScreenAndIsNotPassedOn) {
  auto& screen = platform::Screen();
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      screen[static_cast<std::size_t>(y * platform::kScreenWidth + x)] =
          static_cast<std::uint8_t>((x / 7 + y / 5) % 4);
    }
  }
  platform::MarkScreenChanged();
  PushKeyDown(SDLK_F12);
  EXPECT_FALSE(platform::KeyPressed());
  PushKeyDown(SDLK_F12);
  EXPECT_FALSE(platform::KeyPressed());

  const std::string name = program_invocation_short_name;
  for (const char* number : {"-0001.png", "-0002.png"}) {
    const fs::path shot = scratch_ / (name + number);
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(platform::ReadIndexedPng(shot.string(), w, h, pixels)) << shot;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), screen.begin(), screen.end())) << shot;
  }
}

// A screenshot folder that is missing is made, and the file is named by its absolute path, even
// when the folder was given relative to the program disk.
TEST_F(SdlBackendTest, F12MakesItsFolderAndNamesTheFullPath) {
  const fs::path was = fs::current_path();
  fs::current_path(scratch_.path());
  setenv("TRIVIA_SCREENSHOT_DIR", "class/shots", 1);
  ::testing::internal::CaptureStderr();
  PushKeyDown(SDLK_F12);
  EXPECT_FALSE(platform::KeyPressed());
  const std::string said = ::testing::internal::GetCapturedStderr();
  fs::current_path(was);
  const fs::path shot =
      scratch_ / "class" / "shots" / (std::string(program_invocation_short_name) + "-0001.png");
  EXPECT_EQ(said, "Screenshot saved: " + shot.string() + "\n");
  EXPECT_TRUE(fs::is_regular_file(shot));
}

// The ready file is written once the first frame with anything on it is on screen: not for the
// black frame graphics start with.
TEST_F(SdlBackendTest, ReadyFileFollowsTheFirstDrawnFrame) {
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_FALSE(fs::exists(scratch_ / "ready"));
  platform::Screen()[1000] = 2;
  platform::MarkScreenChanged();
  EXPECT_FALSE(platform::KeyPressed());
  ASSERT_TRUE(fs::exists(scratch_ / "ready"));
  std::ifstream in(scratch_ / "ready");
  double stamp = 0;
  in >> stamp;
  EXPECT_GT(stamp, 1.5e9);  // seconds since 1970
}

TEST_F(SdlBackendTest, AltEnterAndF11AreTheWindowsOwn) {
  SDL_Window* window = SDL_GetWindowFromID(1);
  for (Uint32 id = 1; !window && id < 16; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  PushKeyDown(SDLK_RETURN, KMOD_LALT);
  PushKeyDown(SDLK_F11);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  PushKeyDown(SDLK_RETURN, KMOD_RALT);
  EXPECT_FALSE(platform::KeyPressed());
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

// SDL_QUIT, or the window's own close request (all SDL sends for it when told not to quit on
// the last window's close).
TEST_F(SdlBackendTest, ClosingTheWindowEndsTheProgramWithZero) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  for (const SDL_Event& event : {quit, close}) {
    ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 1);
    try {
      platform::PollKey(10000);  // bounded, so a close that is missed fails rather than hangs
      ADD_FAILURE() << "the wait for a key ran out";
    } catch (const platform::ExitRequest& request) {
      EXPECT_EQ(request.code, 0);
    }
    // Also while a pause runs.
    ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 1);
    EXPECT_THROW(platform::Delay(50), platform::ExitRequest);
  }
}

// While the program guards against a close, the close button comes as one key after the keys
// typed before it, for a wait that reads keys (a passing look or a flush leaves it); a quit
// request (SIGINT, SIGTERM) still ends the program at once.
TEST_F(SdlBackendTest, AGuardedCloseComesAsAKey) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  {
    const platform::CloseGuard guard;
    PushTyped(SDLK_a, KMOD_NONE, "a");
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    ASSERT_EQ(SDL_PushEvent(&close), 1);  // pressed twice: one request
    EXPECT_EQ(ReadAll(), (std::vector<int>{'a'}));
    EXPECT_TRUE(platform::PollKey(10000));
    EXPECT_EQ(platform::ReadKey(), (platform::DosKey{true, platform::scan::kCloseRequest}));
    EXPECT_FALSE(platform::PollKey(0));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_THROW(platform::Delay(50), platform::ExitRequest);

    // A close still waiting when the guard goes ends the program as an unguarded one does.
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    platform::Delay(1);
  }
  try {
    platform::ReadKey();
    ADD_FAILURE() << "a key came";
  } catch (const platform::ExitRequest& request) {
    EXPECT_EQ(request.code, 0);
  }
}

// A 10 ms click and a pause through the real audio path: the disk driver writes the samples as
// the callback renders them (signed 16-bit, mono, 48 kHz, as requested).
TEST_F(SdlBackendTest, TonesReachTheAudioDevice) {
  EXPECT_FALSE(platform::KeyPressed());  // the first frame is on screen before the tones
  platform::Sound(1000);
  platform::Delay(10);
  platform::NoSound();
  platform::Delay(20);
  platform::Sound(2000);
  platform::Delay(30);
  platform::NoSound();
  // The pauses keep the program's timeline, not the wall clock: a process stalled before the
  // tones catches up by sleeping less, so the tones' lengths below are what to check.
  Finish();  // lets the tones play out and closes the device

  const std::string bytes = testing_support::ReadFile(scratch_ / "audio.raw");
  ASSERT_GE(bytes.size(), 2u * 48u * 60u);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  struct Run {
    std::size_t start, length;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < samples.size();) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < samples.size() && samples[j] != 0) ++j;
    runs.push_back({i, j - i});
    i = j;
  }
  ASSERT_EQ(runs.size(), 2u);
  // Their pitch: the first half period of 1000 Hz at 48 kHz is 24 samples, of 2000 Hz 12.
  for (const auto& [run, half] : {std::pair{runs[0], 24u}, std::pair{runs[1], 12u}}) {
    std::size_t high = 0;
    while (samples[run.start + high] > 0) ++high;
    EXPECT_EQ(high, half);
  }
  // Never shorter than asked. On an idle machine the lengths are exact to the sample (the
  // tone benchmark measures them, the renderer's tests prove them); a loaded test machine can
  // stall this process mid-tone, which lengthens a tone, so only a loose upper bound here.
  EXPECT_GE(runs[0].length, 480u);
  EXPECT_LE(runs[0].length, 480u + 48u * 250u);
  EXPECT_GE(runs[1].length, 1440u);
  EXPECT_LE(runs[1].length, 1440u + 48u * 250u);
}

TEST(SdlBackend, NoVideoFailsWithSdlsText) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  auto backend = platform::MakeSdlBackend();
  platform::SetActiveBackend(backend.get());
  std::string error;
  EXPECT_FALSE(platform::OpenGraphics(error));
  EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;
  EXPECT_FALSE(backend->OpenTextScreen(error));
  EXPECT_FALSE(error.empty());
  // Pauses and the clock work without a window.
  platform::Delay(1);
  EXPECT_GE(platform::Ticks(), 1u);
  backend->Finish(1);
  platform::SetActiveBackend(nullptr);
}

TEST(SdlBackend, WithoutADisplayTheInvisibleFallbackIsRefused) {
  if (::access("/dev/dri", F_OK) == 0) GTEST_SKIP() << "a console display may be usable here";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  auto backend = platform::MakeSdlBackend();
  platform::SetActiveBackend(backend.get());
  std::string error;
  EXPECT_FALSE(platform::OpenGraphics(error));
  EXPECT_EQ(error, "No display available");
  backend->Finish(1);
  platform::SetActiveBackend(nullptr);
}

// Without a sound device the program says so in one line of its own, none of the sound
// library's, and plays on silently; sound = off opens no device and says nothing.
TEST(SdlBackend, NoSoundDeviceIsOneLineAndSoundOffIsQuiet) {
  for (const bool off : {false, true}) {
    SCOPED_TRACE(off ? "sound = off" : "no sound device");
    ScratchDir scratch;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    if (off) {
      setenv("SDL_AUDIODRIVER", "disk", 1);  // a device that would work
      setenv("SDL_DISKAUDIOFILE", (scratch / "audio.raw").c_str(), 1);
      platform::SetCommandLineSetting("sound", "off");
    } else {
      // ALSA with a card that no machine has: ALSA's own complaints are many lines.
      setenv("SDL_AUDIODRIVER", "alsa", 1);
      setenv("ALSA_CARD", "NoSuchCardHere", 1);
    }
    ::testing::internal::CaptureStderr();
    auto backend = platform::MakeSdlBackend();
    platform::SetActiveBackend(backend.get());
    std::string error;
    EXPECT_TRUE(platform::OpenGraphics(error)) << error;
    platform::Sound(440);
    platform::Delay(5);
    platform::NoSound();
    platform::CloseGraphics();
    backend->Finish(0);
    platform::SetActiveBackend(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              off ? "" : "No sound device: playing silently\n");
    EXPECT_FALSE(fs::exists(scratch / "audio.raw"));
    unsetenv("ALSA_CARD");
    platform::ForgetSettings();
  }
}

}  // namespace
