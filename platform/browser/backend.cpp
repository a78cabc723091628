// The browser: the 320x200 screen on a canvas, the 80x25 text screen as a grid of cells in the
// page, keys from the page's keydown events, the speaker through Web Audio, and the drives in
// the browser's storage. The page itself (web/quimbaly.js) provides the JavaScript side as
// Module.page; everything the programs see goes through this file.
//
// Waiting: the program is one call stack that ASYNCIFY unwinds whenever it waits, so a wait for
// a key or a pause returns control to the browser's event loop and sleeps there until a key, a
// redraw of the page or the deadline wakes it. An idle program uses no processor time.
//
// Time follows the window backend: the program has a millisecond timeline that each pause
// advances exactly by its length, tone changes carry its stamps and the page schedules them on
// the audio clock, so a tune keeps its rhythm whenever the browser wakes us. When the program
// falls behind real time (it was busy, or waited for a key) the timeline moves up to real time.
//
// Files: the drives live in IndexedDB (the page mounts it). A file the program replaced is
// written through to the browser's storage before the program next waits, draws or sounds, so
// closing the tab never loses a save that the program has reported.
#include "platform/backend.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/browser/keys.h"
#include "platform/browser/printer.h"
#include "platform/cp437.h"
#include "platform/key_buffer.h"
#include "platform/keyboard.h"
#include "platform/program_timeline.h"
#include "platform/scaler.h"
#include "platform/settings.h"
#include "platform/textscreen.h"
#include "platform/video.h"

// ---- The page's side ----

// The page's functions are JavaScript, which the formatter would take for C++.
// clang-format off
// Shows the graphics canvas (text == 0) or the text grid (text == 1).
EM_JS(void, quimbaly_open_screen, (int text), { Module.page.openScreen(text !== 0); });
// The drawable size of the canvas in device pixels.
EM_JS(void, quimbaly_canvas_size, (int* width, int* height), {
  const size = Module.page.canvasSize();
  HEAP32[width >> 2] = size[0];
  HEAP32[height >> 2] = size[1];
});
// 320 x rows pixels, 4 bytes each in R, G, B, A order, drawn into dst on the canvas.
EM_JS(void, quimbaly_present, (const std::uint8_t* rgba, int rows, int x, int y, int w, int h), {
  Module.page.present(HEAPU8.subarray(rgba, rgba + 320 * rows * 4), rows, x, y, w, h);
});
// 80 x 25 cells, each (PC code << 24) | (its Unicode glyph << 8) | (foreground << 4) | background.
EM_JS(void, quimbaly_present_text, (const std::uint32_t* cells, int count), {
  Module.page.presentText(HEAPU32.subarray(cells >> 2, (cells >> 2) + count));
});
// The first frame with anything drawn on it is on screen.
EM_JS(void, quimbaly_first_frame, (), { Module.page.firstFrame(); });
// Sleeps until a wake-up or ms have passed (ms < 0: no limit). 1: woken up, 0: time is up.
EM_ASYNC_JS(int, quimbaly_wait, (double ms), { return await Module.page.wait(ms); });
EM_JS(void, quimbaly_wake, (), { Module.page.wake(); });
// From stamp_ms on the program's timeline (performance.now() ms) the speaker plays hz.
EM_JS(void, quimbaly_tone, (double stamp_ms, int hz), { Module.page.tone(stamp_ms, hz); });
EM_JS(int, quimbaly_files_changed, (), { return Module.page.filesChanged() ? 1 : 0; });
// Writes the changed files to the browser's storage; 1 when they are stored.
EM_ASYNC_JS(int, quimbaly_persist, (), { return await Module.page.persist(); });
EM_JS(void, quimbaly_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(int, quimbaly_redraw_wanted, (), { return Module.page.takeRedraw() ? 1 : 0; });
EM_JS(int, quimbaly_quit_wanted, (), { return Module.page.quitWanted() ? 1 : 0; });
EM_JS(void, quimbaly_key_typed, (), { Module.page.keyTyped(); });
EM_JS(void, quimbaly_waiting_for_key, (int waiting), { Module.page.waitingForKey(waiting !== 0); });
EM_JS(void, quimbaly_offer_printout, (const char* path), { Module.page.offerPrintout(UTF8ToString(path)); });
// clang-format on

namespace platform {
namespace {

namespace bk = browser_keys;

class BrowserBackend;
BrowserBackend* g_active = nullptr;  // the key callback's way back to the backend

class BrowserBackend final : public Backend {
 public:
  BrowserBackend() : seed_(SeedSetting()), aspect_(AspectSetting()) {
    g_active = this;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &OnKeyDown);
    timeline_.Restart(Now());
  }

  ~BrowserBackend() override { Release(); }

  bool OpenGraphics(std::string&) override {
    graphics_ = true;
    quimbaly_open_screen(0);
    redraw_ = true;
    timeline_.Restart(Now());
    return true;
  }
  void CloseGraphics() override { graphics_ = false; }

  bool OpenTextScreen(std::string&) override {
    text_ = true;
    quimbaly_open_screen(1);
    shown_cells_.clear();
    return true;
  }
  void CloseTextScreen() override { text_ = false; }

  bool KeyPressed() override {
    Settle();
    return keys_.HasTypedKey();
  }

  DosKey ReadKey() override {
    Settle();
    if (!keys_.HasKey()) {
      WaitUntil(std::numeric_limits<double>::infinity(), true);
      timeline_.Restart(Now());  // the program waited for the user: its timeline starts afresh
    }
    return keys_.Take();
  }

  bool PollKey(int ms) override {
    Settle();
    const double deadline = timeline_.PollDeadline(Now(), ms);
    WaitUntil(deadline, true);
    timeline_.PollEnded(Now(), deadline, keys_.HasKey());
    return keys_.HasKey();
  }

  void SetTone(int hz) override {
    quimbaly_tone(timeline_.Stamp(Now()), hz);
    tone_ = hz;
  }

  void Delay(int ms) override {
    Settle();
    WaitUntil(timeline_.Pause(Now(), ms), false);
  }

  std::uint64_t Ticks() override { return static_cast<std::uint64_t>(Now() - start_ms_); }
  std::uint32_t ClockSeed() override { return SeedFromClock(seed_, Ticks()); }

  void Finish(int) override {
    Present();
    // A sounding tone stops where the program's timeline is, as the speaker would at exit.
    if (tone_ != 0) quimbaly_tone(std::max(timeline_.ms(), Now()), 0);
    Persist();
    Release();
  }

  // ---- Keys, from the page's keydown events ----

  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    if (!g_active) return EM_FALSE;
    const bk::Modifiers mods{event->shiftKey != 0, event->ctrlKey != 0, event->altKey != 0,
                             event->metaKey != 0};
    const bk::KeyDown down = bk::ConvertKeyDown(event->key, event->code, mods);
    return g_active->Handle(down, event->repeat != 0) ? EM_TRUE : EM_FALSE;
  }

 private:
  // True when the key is used here, so the browser must not act on it too.
  bool Handle(const bk::KeyDown& down, bool repeat) {
    switch (down.action) {
      case bk::KeyAction::kNone: return false;
      case bk::KeyAction::kSwallow: return true;
      case bk::KeyAction::kKey:
        keys_.Push(down.key);
        quimbaly_key_typed();
        if (waiting_for_key_) quimbaly_wake();
        return true;
      case bk::KeyAction::kFullscreen:
        if (!repeat) quimbaly_toggle_fullscreen();
        return true;
      case bk::KeyAction::kAspect:
        if (!repeat && graphics_) {
          aspect_ = !aspect_;
          redraw_ = true;
          quimbaly_wake();
        }
        return true;
    }
    return false;
  }

  // ---- Time and waiting ----

  static double Now() { return emscripten_get_now(); }

  // What every call from the program does first: a stop asked for by the page ends the program
  // as closing the window does, and replaced files reach the browser's storage.
  void Settle() {
    if (quimbaly_quit_wanted()) Exit(0);
    if (quimbaly_files_changed()) {
      Present();  // the screen as it is first: storing may keep the browser busy a while
      Persist();
    }
  }

  // Sleeps in the browser until the deadline (or a key, if asked), drawing meanwhile.
  void WaitUntil(double deadline, bool until_key) {
    for (;;) {
      Present();
      if (until_key && keys_.HasKey()) return;
      const double left = deadline - Now();
      if (left <= 0) return;
      waiting_for_key_ = until_key;
      if (until_key) quimbaly_waiting_for_key(1);
      quimbaly_wait(std::isinf(left) ? -1.0 : left);
      waiting_for_key_ = false;
      if (until_key) quimbaly_waiting_for_key(0);
      if (quimbaly_quit_wanted()) Exit(0);
    }
  }

  // A browser that keeps nothing (storage refused or full) is the page's to report; the program
  // goes on as with a disk that was written.
  void Persist() { quimbaly_persist(); }

  // ---- Drawing ----

  void Present() {
    if (text_) {
      PresentText();
      return;
    }
    if (!graphics_) return;
    if (quimbaly_redraw_wanted()) redraw_ = true;  // the page changed size
    const bool changed = ScreenChanged();
    if (!changed && !redraw_) return;
    int out_w = 0, out_h = 0;
    quimbaly_canvas_size(&out_w, &out_h);
    const scaler::Layout layout = scaler::LayoutFor(out_w, out_h, aspect_);
    const int rows = std::max(layout.rows, kScreenHeight);
    argb_.resize(static_cast<std::size_t>(kScreenWidth) * static_cast<std::size_t>(rows));
    std::array<Rgb8, kScreenColours> colours{};
    for (int i = 0; i < kScreenColours; ++i) colours[static_cast<std::size_t>(i)] = IndexColour(i);
    scaler::FillRows(Screen(), colours, rows, argb_.data(), kScreenWidth);
    // 0xAARRGGBB to the canvas's byte order R, G, B, A (little-endian: 0xAABBGGRR).
    for (std::uint32_t& p : argb_) {
      p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
    quimbaly_present(reinterpret_cast<const std::uint8_t*>(argb_.data()), rows, layout.dst.x,
                     layout.dst.y, layout.dst.w, layout.dst.h);
    ClearScreenChanged();
    redraw_ = false;
    if (!first_frame_ && changed && AnythingDrawn()) {
      first_frame_ = true;
      quimbaly_first_frame();
    }
  }

  void PresentText() {
    const TextCells& cells = TextScreenCells();
    std::vector<std::uint32_t> packed(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const TextCell& c = cells[i];
      const auto code = static_cast<std::uint8_t>(c.ch);
      // Every glyph of the PC character set lies in Unicode's first 64K.
      const auto glyph = static_cast<std::uint32_t>(cp437::ToUnicode(code)) & 0xFFFFu;
      packed[i] = (std::uint32_t{code} << 24) | (glyph << 8) |
                  static_cast<std::uint32_t>((c.fg & 15) << 4) | (c.bg & 15u);
    }
    if (packed == shown_cells_) return;
    shown_cells_ = packed;
    quimbaly_present_text(shown_cells_.data(), static_cast<int>(shown_cells_.size()));
    if (!first_frame_) {
      first_frame_ = true;
      quimbaly_first_frame();
    }
  }

  void Release() {
    if (g_active == this) {
      emscripten_html5_remove_all_event_listeners();
      g_active = nullptr;
    }
  }

  std::optional<std::uint32_t> seed_;
  double start_ms_ = Now();
  bool aspect_ = true;
  ProgramTimeline timeline_;
  bool graphics_ = false;
  bool text_ = false;
  bool redraw_ = false;
  bool first_frame_ = false;
  int tone_ = 0;
  std::vector<std::uint32_t> argb_;
  std::vector<std::uint32_t> shown_cells_;

  KeyBuffer keys_;
  bool waiting_for_key_ = false;
};

}  // namespace

// Both kinds of program run here: the page shows the canvas or the text grid as they open them.
void OfferPrintout(const std::string& path) { quimbaly_offer_printout(path.c_str()); }

std::unique_ptr<Backend> MakeBrowserBackend() { return std::make_unique<BrowserBackend>(); }

}  // namespace platform
