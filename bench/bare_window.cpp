// The floor for the game's start in a window: the least a program must do to show one 320x200
// screen in an SDL window, made with the same choices as the window backend
// (platform/sdl/backend.cpp), so that bench/run.sh can set the game's launch-to-first-frame time
// against it:
//   - the window: 320 wide and 240 high (4:3) times the largest whole scale up to 4 that fits in
//     nine tenths of the desktop's usable area, centred, resizable, HiDPI aware;
//   - on X11, the software renderer and no framebuffer acceleration (no OpenGL at all);
//   - a renderer without vsync; a streaming ARGB8888 texture, 320 columns and as many rows as the
//     screen is shown high (200 when that is a whole multiple of 200), scaled by the renderer
//     with nearest pixels into the middle of the window.
// It writes TRIVIA_READY_FILE as the backend does (the wall-clock time right after the first
// present of a drawn frame), then idles until SIGINT or SIGTERM (SDL makes them a quit request)
// or for at most 10 s, and exits with 0. No sound, no keyboard handling, no files: those are the
// game's own work.
//
// Usage: TRIVIA_READY_FILE=path bare_window
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kScreenWidth = 320;  // CGA mode 4
constexpr int kScreenHeight = 200;
constexpr int kShownHeight = 240;  // 320x200 shown in the proportions of 320x240
constexpr int kLargestStartScale = 4;
constexpr Uint32 kIdleLimitMs = 10000;

// The four colours of CGA palette 1, high intensity, as 0xAARRGGBB.
constexpr std::uint32_t kColours[4] = {0xFF000000u, 0xFF55FFFFu, 0xFFFF55FFu, 0xFFFFFFFFu};

int Fail(const char* what) {
  std::fprintf(stderr, "bare_window: %s: %s\n", what, SDL_GetError());
  return 1;
}

// A checkerboard of 8x8 cells in the four colours; each of the texture's rows takes the screen
// row it lies in.
void Fill(std::uint32_t* pixels, int pitch_pixels, int rows) {
  for (int r = 0; r < rows; ++r) {
    const int y = r * kScreenHeight / rows;
    std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(r) * pitch_pixels;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = kColours[(x / 8 + y / 8) % 4];
  }
}

void WriteReadyFile(const char* path) {
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (std::FILE* f = std::fopen(path, "w")) {
    std::fprintf(f, "%.6f\n", now);
    std::fclose(f);
  }
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "x11") {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  int scale = kLargestStartScale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    scale = std::clamp(std::min(usable.w * 9 / 10 / kScreenWidth, usable.h * 9 / 10 / kShownHeight),
                       1, kLargestStartScale);
  }
  SDL_Window* window = SDL_CreateWindow(
      "bare SDL2 window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
      kShownHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("SDL_CreateWindow");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail("SDL_CreateRenderer");

  // Where the screen goes: the largest whole multiple of 320x240 in the drawable area, centred.
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
  const int fit = std::max(1, std::min(out_w / kScreenWidth, out_h / kShownHeight));
  const SDL_Rect dst{(out_w - kScreenWidth * fit) / 2, (out_h - kShownHeight * fit) / 2,
                     kScreenWidth * fit, kShownHeight * fit};
  const int rows = dst.h % kScreenHeight == 0 ? kScreenHeight : dst.h;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, kScreenWidth, rows);
  if (!texture) return Fail("SDL_CreateTexture");
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return Fail("SDL_LockTexture");
  Fill(static_cast<std::uint32_t*>(pixels), pitch / static_cast<int>(sizeof(std::uint32_t)), rows);
  SDL_UnlockTexture(texture);

  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_RenderPresent(renderer);
  if (const char* ready = std::getenv("TRIVIA_READY_FILE")) WriteReadyFile(ready);

  const Uint32 start = SDL_GetTicks();
  for (;;) {
    const Uint32 idle = SDL_GetTicks() - start;
    if (idle >= kIdleLimitMs) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(kIdleLimitMs - idle)) &&
        event.type == SDL_QUIT) {
      break;
    }
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
