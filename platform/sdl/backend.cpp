// The real machine: an SDL window for the 320x200 screen, the keyboard, and the speaker as a
// square wave on the sound device.
//
// Window: resizable and HiDPI aware; the screen is scaled by whole numbers into the middle of
// the drawable area. By default it is shown 4:3, as on the monitors the programs were drawn for
// (each pixel 1.2 times as high as wide); F11 toggles between that and square pixels, and
// TRIVIA_ASPECT=1:1 (or "square", "off") starts with square pixels. Alt+Enter toggles desktop
// fullscreen. F12 saves the screen as a 320x200 PNG named <program>-NNNN.png into
// TRIVIA_SCREENSHOT_DIR, else the XDG pictures folder, else ~/Pictures, else the current folder,
// and names the file on stderr. Closing the window ends the program as Ctrl+C does, unless the
// program guards against that (keyboard.h: the close then comes as a key); SIGINT (Ctrl+C in the
// terminal it was started from), SIGTERM, SIGHUP (that terminal closed, end_signals.h) and the
// window's destruction by another X client (sdl/window_watch.h) end it all the same.
//
// TRIVIA_READY_FILE=path: after the first frame with anything drawn on it has been presented,
// the backend writes the wall-clock time of that moment (seconds since 1970, with
// microseconds) into the file. Benchmarks and process tests use it to know the window is up.
//
// Time: the program has a millisecond timeline that each pause advances exactly by its length,
// however late the sleep wakes; the backend then sleeps until real time catches up. Tone changes
// carry timeline stamps, and the audio thread renders them sample-exact (sdl/tone_renderer.h), its
// latency absorbing how far real time runs ahead. When the program falls far behind real time
// (it was busy), or waited for a key, the timeline moves up to real time.
#include "platform/backend.h"

#include <SDL.h>
#include <errno.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "platform/end_signals.h"
#include "platform/key_buffer.h"
#include "platform/keyboard.h"
#include "platform/program_timeline.h"
#include "platform/scaler.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/tone_renderer.h"
#include "platform/sdl/window_watch.h"
#include "platform/settings.h"
#include "platform/video.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using sdl::KeyAction;

constexpr int kSampleRate = 48000;           // every whole millisecond is a whole number of samples
constexpr Uint16 kAudioBufferSamples = 480;  // 10 ms: drivers that pace by whole ms keep time
constexpr double kAudioLatencyMs = 60;
// The renderer's latency rises to absorb the lateness it sees, up to this: room for the timeline's
// lag, a buffer and a margin, so a tone keeps its length however late within that lag it comes.
constexpr double kMaxAudioLatencyMs = ProgramTimeline::kMaxLagMs + 50;
constexpr double kLongestSleepMs = 1000;  // at the latest, an idle wait notices Ctrl+C

std::string ProgramName() {
  const std::string name = program_invocation_short_name;
  return name.empty() ? std::string("trivia") : name;
}

std::string WindowTitle() {
  const std::string name = ProgramName();
  if (name == "trivia") return "Quimbaly Trivia";
  if (name == "catedit") return "Quimbaly Trivia Content Editor";
  return name;
}

bool IsDirectory(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// The user's pictures folder as the XDG user-dirs file names it ("$HOME/Pictures").
fs::path XdgPicturesDir(const std::string& home) {
  std::string config = Setting("XDG_CONFIG_HOME");
  if (config.empty()) {
    if (home.empty()) return {};
    config = home + "/.config";
  }
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    return value;
  }
  return {};
}

fs::path ScreenshotFolder() {
  for (const char* var : {"TRIVIA_SCREENSHOT_DIR", "XDG_PICTURES_DIR"}) {
    const fs::path dir = Setting(var);
    if (IsDirectory(dir)) return dir;
  }
  const std::string home = Setting("HOME");
  if (const fs::path xdg = XdgPicturesDir(home); IsDirectory(xdg)) return xdg;
  if (!home.empty() && IsDirectory(fs::path(home) / "Pictures")) return fs::path(home) / "Pictures";
  return ".";
}

// SDL turns SIGINT into a quit request only when the signal is not ignored when events start.
// A program started in the background of a script inherits "ignore" (the shell shields such
// jobs from the Ctrl+C of the terminal), and one started from some tools inherits the signal
// blocked; the window would then outlive Ctrl+C and kill -INT. A window has no other way to be
// interrupted from the terminal, so it takes SIGINT back, whatever it inherited.
void AcceptInterrupts() {
  struct sigaction current {};
  if (::sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
    struct sigaction fresh {};
    fresh.sa_handler = SIG_DFL;
    sigemptyset(&fresh.sa_mask);
    ::sigaction(SIGINT, &fresh, nullptr);
  }
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  ::pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
}

class SdlBackend final : public Backend {
 public:
  SdlBackend() : start_(std::chrono::steady_clock::now()), seed_(SeedSetting()) {
    AcceptInterrupts();
#if SDL_VERSION_ATLEAST(2, 0, 22)
    // The close button gives only its window event, so a quit request always comes from a
    // signal and a guarded close can be told from it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
#endif
    // Events alone need no display; they also turn SIGINT and SIGTERM into a quit request.
    events_ = SDL_Init(SDL_INIT_EVENTS) == 0;
    aspect_ = AspectSetting();
    ready_path_ = Setting("TRIVIA_READY_FILE");
  }

  ~SdlBackend() override { Shutdown(false); }

  bool OpenGraphics(std::string& error) override {
    if (window_) return true;
    sdl::StartWindowWatch();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      sdl::StopWindowWatch();
      return false;
    }
    if (!HasRealDisplay(error)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      sdl::StopWindowWatch();
      return false;
    }
    PreferSoftwareOnX11();
    int scale = scaler::kLargestStartScale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      scale = scaler::StartScale(usable.w, usable.h, aspect_);
    }
    const int shown_h = scaler::ShownHeight(aspect_);
    window_ = SDL_CreateWindow(WindowTitle().c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, kScreenWidth * scale, shown_h * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) {
      sdl::WatchWindow(window_);
      SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      error = SDL_GetError();
      CloseGraphics();
      return false;
    }
    SDL_StartTextInput();
    // Black at once, so the window never shows stale contents.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    OpenAudio();
    timeline_.Restart(Now());  // starting graphics takes a while: the timeline starts here
    return true;
  }

  void CloseGraphics() override {
    if (sdl::ConnectionLost()) return;  // nothing of the window can be taken down: see the watch
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
      SDL_StopTextInput();
      SDL_DestroyWindow(window_);
    }
    texture_ = nullptr;
    texture_rows_ = 0;
    renderer_ = nullptr;
    window_ = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl::StopWindowWatch();
  }

  bool OpenTextScreen(std::string& error) override {
    error = "the window backend has no text screen (it runs the graphical programs only)";
    return false;
  }
  void CloseTextScreen() override {}

  // A close request waits for a read that waits: a passing look (a key wait's flush, the check
  // during printing) would take it and drop it.
  bool KeyPressed() override {
    Pump();
    return keys_.HasTypedKey();
  }

  DosKey ReadKey() override {
    Pump();
    if (!keys_.HasKey()) {
      WaitUntil(std::numeric_limits<double>::infinity(), true);
      timeline_.Restart(Now());  // the program waited for the user: its timeline starts afresh
    }
    return keys_.Take();
  }

  bool PollKey(int ms) override {
    const double deadline = timeline_.PollDeadline(Now(), ms);
    WaitUntil(deadline, true);
    timeline_.PollEnded(Now(), deadline, keys_.HasKey());
    return keys_.HasKey();
  }

  void SetTone(int hz) override {
    const double now = Now();
    const double stamp = timeline_.Stamp(now);
    if (!audio_) return;
    SDL_LockAudioDevice(audio_);
    tones_.Push(stamp, hz, now);
    SDL_UnlockAudioDevice(audio_);
    tone_used_ = true;
  }

  void Delay(int ms) override { WaitUntil(timeline_.Pause(Now(), ms), false); }

  std::uint64_t Ticks() override { return static_cast<std::uint64_t>(Now()); }

  std::uint32_t ClockSeed() override { return SeedFromClock(seed_, Ticks()); }

  void Finish(int) override { Shutdown(true); }

 private:
  // On X11, SDL draws even its software renderer through OpenGL by default. Loading OpenGL (a
  // software one on machines without a graphics card) costs a few hundred milliseconds at start,
  // threads and memory, while four colours at 320x200 scale in plain software onto X11's
  // shared-memory image in about a millisecond. The environment variables SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
  static void PreferSoftwareOnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }

  // With no display SDL falls back on its invisible "offscreen" driver, where nobody could see
  // the game or type a key: that counts as no display, unless SDL_VIDEODRIVER asked for it.
  static bool HasRealDisplay(std::string& error) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string chosen = driver ? driver : "";
    if (chosen != "offscreen" && chosen != "dummy") return true;
    if (chosen == Setting("SDL_VIDEODRIVER")) return true;
    error = "No display available";
    return false;
  }

  double Now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
  }

  // ---- Events and waiting ----

  // Takes every waiting event, then presents the frame if it changed.
  void Pump() {
    if (events_) {
      // Pumping and then taking events directly sees every event queued so far; SDL_PollEvent
      // would stop at the end of its own earlier poll cycle.
      SDL_PumpEvents();
      SDL_Event event;
      while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        Handle(event);
      }
      // Destroyed by another X client, as an error reply to SDL's requests has shown.
      if (sdl::WindowDestroyed()) Exit(0);
    }
    // SDL makes SIGINT and SIGTERM a quit request; SIGHUP ends the program the same way.
    if (EndSignals::Caught() != 0) Exit(0);
    Present();
  }

  // Sleeps in the system until the deadline (or a key, if asked), handling events meanwhile.
  void WaitUntil(double deadline, bool until_key) {
    bool slept = false;
    for (;;) {
      Pump();
      if (until_key && keys_.HasKey()) return;
      const double left = deadline - Now();
      if (left <= 0) {
        if (slept && LateWakeupMs() > 0) {
          std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(LateWakeupMs()));
        }
        return;
      }
      slept = true;
      if (!events_) {
        if (std::isinf(left)) return;  // no event source: nothing could ever arrive
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
        continue;
      }
      // Waits are sliced: some video drivers keep sleeping through a signal, and SDL only
      // turns SIGINT into a quit request when it looks at its events again.
      SDL_Event event;
      const int timeout = static_cast<int>(std::min(std::ceil(left), kLongestSleepMs));
      if (SDL_WaitEventTimeout(&event, timeout)) Handle(event);
    }
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        // SIGINT or SIGTERM (or, with an SDL older than the hint above, a close): as Ctrl+C.
        Exit(0);
      case SDL_SYSWMEVENT:
        if (sdl::WindowDestroyed(event)) Exit(0);  // destroyed by another X client: as a close
        break;
      case SDL_KEYDOWN: {
        const sdl::KeyDown down = sdl::ConvertKeyDown(event.key.keysym.sym, event.key.keysym.mod);
        swallow_text_ = down.swallow_text;
        switch (down.action) {
          case KeyAction::kKey: keys_.Push(down.key); break;
          case KeyAction::kFullscreen: ToggleFullscreen(); break;
          case KeyAction::kScreenshot:
            if (!event.key.repeat) SaveScreenshot();
            break;
          case KeyAction::kAspect:
            if (!event.key.repeat) {
              aspect_ = !aspect_;
              redraw_ = true;
            }
            break;
          case KeyAction::kText:
          case KeyAction::kNone: break;
        }
        break;
      }
      case SDL_KEYUP: swallow_text_ = false; break;
      case SDL_TEXTINPUT:
        if (swallow_text_) {
          swallow_text_ = false;
          break;
        }
        for (const char c : sdl::ConvertText(event.text.text)) {
          keys_.Push({false, static_cast<std::uint8_t>(c)});
        }
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: redraw_ = true; break;
          case SDL_WINDOWEVENT_CLOSE:
            if (!CloseGuarded()) Exit(0);
            keys_.RequestClose();
            break;
          default: break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET: redraw_ = true; break;
      case SDL_RENDER_DEVICE_RESET:
        // The texture is gone with the device: make it anew at the next present.
        texture_ = nullptr;
        texture_rows_ = 0;
        redraw_ = true;
        break;
      default: break;
    }
  }

  // ---- The window ----

  scaler::Layout ComputeLayout() const {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);  // pixels, also on HiDPI screens
    return scaler::LayoutFor(out_w, out_h, aspect_);
  }

  void Present() {
    if (!renderer_) return;
    const bool changed = ScreenChanged();
    if (!changed && !redraw_ && !texture_stale_) return;
    const scaler::Layout layout = ComputeLayout();
    if (!texture_ || texture_rows_ != layout.rows) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, layout.rows);
      texture_rows_ = texture_ ? layout.rows : 0;
      if (!texture_) return;
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      texture_stale_ = true;
    }
    if (changed || texture_stale_) Upload();
    ClearScreenChanged();
    texture_stale_ = false;
    redraw_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{layout.dst.x, layout.dst.y, layout.dst.w, layout.dst.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    if (!ready_written_ && !ready_path_.empty() && changed && AnythingDrawn()) WriteReadyFile();
  }

  // Fills the texture from the screen: 200 rows for the renderer to scale by whole numbers, or
  // as many rows as the screen is shown high, sampled by area (scaler.h).
  void Upload() {
    std::array<Rgb8, kScreenColours> colours{};
    for (int i = 0; i < kScreenColours; ++i) colours[static_cast<std::size_t>(i)] = IndexColour(i);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    scaler::FillRows(Screen(), colours, texture_rows_, static_cast<std::uint32_t*>(pixels),
                     static_cast<std::size_t>(pitch) / sizeof(std::uint32_t));
    SDL_UnlockTexture(texture_);
  }

  void WriteReadyFile() {
    ready_written_ = true;
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (std::FILE* f = std::fopen(ready_path_.c_str(), "w")) {
      std::fprintf(f, "%.6f\n", now);
      std::fclose(f);
    }
  }

  void ToggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_ = true;
  }

  void SaveScreenshot() {
    const fs::path folder = ScreenshotFolder();
    const std::string name = ProgramName();
    std::error_code ec;
    for (int n = 1; n <= 9999; ++n) {
      char file[64];
      std::snprintf(file, sizeof file, "-%04d.png", n);
      const fs::path path = folder / (name + file);
      if (fs::exists(path, ec)) continue;
      if (WriteScreenPng(path.string())) {
        std::fprintf(stderr, "Screenshot saved: %s\n", path.c_str());
      } else {
        std::fprintf(stderr, "Screenshot could not be written: %s\n", path.c_str());
      }
      return;
    }
    std::fprintf(stderr, "Screenshot not saved: %s holds 9999 already\n", folder.c_str());
  }

  // ---- The speaker ----

  static void AudioCallback(void* self, Uint8* stream, int len) {
    auto* backend = static_cast<SdlBackend*>(self);
    backend->tones_.Render(reinterpret_cast<std::int16_t*>(stream),
                           static_cast<std::size_t>(len) / sizeof(std::int16_t), backend->Now());
  }

  void OpenAudio() {
    if (audio_) return;
    // No sound device is no reason to stop: the program then runs silently.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
      return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kAudioBufferSamples;
    want.callback = &SdlBackend::AudioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts for the device, so the callback always gets this format.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) {
      std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    SDL_PauseAudioDevice(audio_, 0);
  }

  // Lets a sounding or queued tone play out, then closes the device.
  void CloseAudio() {
    if (!audio_) return;
    if (tone_used_) {
      const double now = Now();
      const double stamp = timeline_.Stamp(now);
      SDL_LockAudioDevice(audio_);
      tones_.Push(stamp, 0, now);
      SDL_UnlockAudioDevice(audio_);
      // The last change sounds a latency after its stamp; allow for a stalled device.
      const double deadline = std::max(now, stamp) + kMaxAudioLatencyMs + 500;
      for (;;) {
        SDL_LockAudioDevice(audio_);
        const bool quiet = tones_.Quiet();
        SDL_UnlockAudioDevice(audio_);
        if (quiet || Now() >= deadline) break;
        SDL_Delay(5);
      }
      // What the device still holds in its buffers.
      SDL_Delay(static_cast<Uint32>(2 * kAudioBufferSamples * 1000 / kSampleRate));
    }
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Shutdown(bool let_sound_end) {
    if (finished_) return;
    finished_ = true;
    if (!let_sound_end) tone_used_ = false;
    CloseAudio();
    CloseGraphics();
    if (events_ && !sdl::ConnectionLost()) SDL_Quit();
    events_ = false;
  }

  std::chrono::steady_clock::time_point start_;
  std::optional<std::uint32_t> seed_;
  EndSignals hang_up_{SIGHUP};
  bool events_ = false;
  bool finished_ = false;
  ProgramTimeline timeline_;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_rows_ = 0;
  bool texture_stale_ = false;
  bool aspect_ = true;
  bool redraw_ = false;
  std::string ready_path_;
  bool ready_written_ = false;

  KeyBuffer keys_;
  bool swallow_text_ = false;

  SDL_AudioDeviceID audio_ = 0;
  sdl::ToneRenderer tones_{{kSampleRate, kAudioLatencyMs, 500, 200, 6000, kMaxAudioLatencyMs}};
  bool tone_used_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform
