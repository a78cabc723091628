// The game `trivia` in the window backend, as a real process: it shows its title board and ends
// with code 0 as a closed window does when it is interrupted (SIGINT, whatever signal state it
// inherits; SIGTERM; SIGHUP, as when its terminal closes), when another X client destroys its
// window, or when its connection to the X server is lost. On a 1920x1080 screen it starts full
// screen and "fit" when its settings file says so, switches scaling with F10, and Alt+Enter
// follows the window's real size without a window manager. The signals run on SDL's offscreen
// video driver and need no display; the window tests need a real X server (a private Xvfb when
// installed, else the display the tests run on) and are skipped without one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/scaler.h"
#include "platform/video.h"
#include "tests/support/run_program.h"

// After gtest, whose internal names Xlib's macros (None, Bool, ...) would otherwise replace.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

// How SIGINT stands when the program starts.
enum class Inherited {
  kDefault,  // started from a terminal
  kIgnored,  // a background job of a script: the shell ignores SIGINT for it
  kBlocked,  // started by a tool that blocks the signal
};

// trivia in its window, in a scratch program disk; stderr goes to a file. TRIVIA_READY_FILE
// names the write end of a pipe, so the test wakes when the first drawn frame is on screen,
// without polling or sleeping.
class WindowedTrivia {
 public:
  // `settings`: the settings file's text, if any.
  WindowedTrivia(const std::map<std::string, std::string>& env, Inherited interrupt,
                 const std::string& settings = "") {
    testing_support::CopyProgramDisk(dir_.path());
    testing_support::WriteFile(dir_ / "datadisk", "A\r\n");
    if (!settings.empty()) {
      fs::create_directories(dir_ / "config" / "quimbaly-trivia");
      testing_support::WriteFile(dir_ / "config" / "quimbaly-trivia" / "settings.ini", settings);
    }
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    const std::string program = testing_support::ProgramPath("trivia");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(ready[1], 3);  // the copy is inherited; the originals close on exec
      const int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 0);
      const int err = ::open((dir_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, 2);
      if (::chdir(dir_.path().c_str()) != 0) ::_exit(127);
      for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string var = std::string("TRIVIA_DRIVE_") + letter;
        const std::string folder = std::string("drive-") + static_cast<char>(letter - 'A' + 'a');
        ::setenv(var.c_str(), (dir_.path() / folder).c_str(), 1);
      }
      ::setenv("XDG_DATA_HOME", (dir_.path() / "xdg").c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
      ::unsetenv("TRIVIA_KEYS");
      ::setenv("SDL_RENDER_DRIVER", "software", 1);  // no GL libraries: see sdl_backend_test
      ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
      ::setenv("SDL_AUDIODRIVER", "disk", 1);  // the real audio path, into a file
      ::setenv("SDL_DISKAUDIOFILE", (dir_.path() / "audio.raw").c_str(), 1);
      ::setenv("TRIVIA_READY_FILE", "/dev/fd/3", 1);
      // Xlib's input method and SDL's desktop services leave libdbus allocations behind at exit.
      ::setenv("LSAN_OPTIONS",
               "suppressions=" TRIVIA_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0", 1);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      if (interrupt == Inherited::kIgnored) ::signal(SIGINT, SIG_IGN);
      if (interrupt == Inherited::kBlocked) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        ::sigprocmask(SIG_BLOCK, &set, nullptr);
      }
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    const int polled = ::poll(&p, 1, 60000);  // ends at the first frame, or when the program dies
    char text[64] = {};
    shown_ = polled > 0 && ::read(ready[0], text, sizeof text - 1) > 0;
    ::close(ready[0]);
  }

  ~WindowedTrivia() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }
  bool shown() const { return shown_; }
  std::string Stderr() const { return testing_support::ReadFile(dir_ / "stderr.txt"); }
  bool Exists(const std::string& name) const { return fs::exists(dir_ / name); }
  const fs::path& path() const { return dir_.path(); }

  // The exit code, or 128 + the signal that ended the program; -1 when it is still running a
  // minute on (a program that ignores its end would otherwise hang the test).
  int Wait() {
    if (pid_ <= 0) return -1;
    const int end = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (end >= 0) {
      pollfd p{end, POLLIN, 0};
      const int polled = ::poll(&p, 1, 60000);
      ::close(end);
      if (polled <= 0) return -1;
    }
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  ScratchDir dir_;
  pid_t pid_ = -1;
  bool shown_ = false;
};

struct InterruptCase {
  const char* name;
  Inherited inherited;
  int signal = SIGINT;
};
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class InterruptedTrivia : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptedTrivia, EndsAsAClosedWindowDoes) {
  WindowedTrivia trivia({{"SDL_VIDEODRIVER", "offscreen"}}, GetParam().inherited);
  ASSERT_GT(trivia.pid(), 0);
  ASSERT_TRUE(trivia.shown()) << "no frame was shown\n" << trivia.Stderr();
  ::kill(trivia.pid(), GetParam().signal);
  EXPECT_EQ(trivia.Wait(), 0) << trivia.Stderr();
  EXPECT_TRUE(trivia.Exists("audio.raw"));
}

INSTANTIATE_TEST_SUITE_P(
    SigInt, InterruptedTrivia,
    ::testing::Values(InterruptCase{"from a terminal", Inherited::kDefault},
                      InterruptCase{"as a background job of a script", Inherited::kIgnored},
                      InterruptCase{"with the signal blocked", Inherited::kBlocked}));
INSTANTIATE_TEST_SUITE_P(Ended, InterruptedTrivia,
                         ::testing::Values(InterruptCase{"by kill", Inherited::kDefault, SIGTERM},
                                           InterruptCase{"by its terminal closing",
                                                         Inherited::kDefault, SIGHUP}));

// An X server for the test's own use: a private Xvfb when one is installed (it reports its
// display number once it accepts clients), else the display the tests run on, else none.
class XServer {
 public:
  explicit XServer(const char* screen = "1024x768x24") {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 3);
      const int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", screen,
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) {
      display_ = ":" + number;
      return;
    }
    Stop();  // no Xvfb here
    const char* outer = std::getenv("DISPLAY");
    if (outer && *outer) display_ = outer;
  }
  ~XServer() { Stop(); }

  const std::string& display() const { return display_; }
  // Whether the server is this test's own, which it may end.
  bool own() const { return pid_ > 0; }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The window whose _NET_WM_PID (which SDL sets) is the process, searched from `top` down, as
// window managers put a frame between the root and a program's window.
Window WindowOfProcess(Display* display, Window top, pid_t pid) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, top, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    const bool match = format == 32 && count == 1 &&
                       static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    XFree(data);
    if (match) return top;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(display, top, &root, &parent, &children, &n) != 0) {
    for (unsigned int i = 0; i < n && found == 0; ++i) {
      found = WindowOfProcess(display, children[i], pid);
    }
    if (children) XFree(children);
  }
  return found;
}

// As `xdotool windowclose` does: the window is destroyed under the program, with no close
// request first. Xlib's default reply to the program's next request about it used to end the
// program with code 1, which the launcher reads as "Create Content".
TEST(SdlProgram, AWindowDestroyedByAnotherClientEndsAsAClosedWindowDoes) {
  XServer server;
  if (server.display().empty()) GTEST_SKIP() << "no X server: Xvfb is not installed";
  WindowedTrivia trivia({{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}},
                        Inherited::kDefault);
  ASSERT_GT(trivia.pid(), 0);
  ASSERT_TRUE(trivia.shown()) << "no frame was shown\n" << trivia.Stderr();

  Display* other = XOpenDisplay(server.display().c_str());
  ASSERT_NE(other, nullptr);
  const Window window = WindowOfProcess(other, DefaultRootWindow(other), trivia.pid());
  ASSERT_NE(window, 0u) << "the program's window is not on " << server.display();
  XDestroyWindow(other, window);
  XSync(other, False);
  XCloseDisplay(other);

  EXPECT_EQ(trivia.Wait(), 0) << trivia.Stderr();
  EXPECT_EQ(trivia.Stderr().find("X Error"), std::string::npos) << trivia.Stderr();
}

// The connection to the X server lost under the program: cut by another client (as xkill does),
// or the server gone. Xlib's default ends a program there with code 1, which the launcher reads
// as "Create Content" and opens the editor.
TEST(SdlProgram, ALostXConnectionEndsAsAClosedWindowDoes) {
  for (const bool server_ends : {false, true}) {
    SCOPED_TRACE(server_ends ? "the X server ends" : "the connection is killed");
    XServer server;
    if (server.display().empty()) GTEST_SKIP() << "no X server: Xvfb is not installed";
    if (server_ends && !server.own()) GTEST_SKIP() << "the X server is not the test's own to end";
    WindowedTrivia trivia({{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}},
                          Inherited::kDefault);
    ASSERT_GT(trivia.pid(), 0);
    ASSERT_TRUE(trivia.shown()) << "no frame was shown\n" << trivia.Stderr();
    if (server_ends) {
      server.Stop();
    } else {
      Display* other = XOpenDisplay(server.display().c_str());
      ASSERT_NE(other, nullptr);
      const Window window = WindowOfProcess(other, DefaultRootWindow(other), trivia.pid());
      ASSERT_NE(window, 0u) << "the program's window is not on " << server.display();
      XKillClient(other, window);
      XSync(other, False);
      XCloseDisplay(other);
    }
    EXPECT_EQ(trivia.Wait(), 0) << trivia.Stderr();
  }
}

// ---- The picture on a projector ----

namespace scaler = platform::scaler;
using platform::kScreenHeight;
using platform::kScreenWidth;

// A window's pixels as the X server shows them, 0xRRGGBB, row by row.
struct Grab {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(x)];
  }
};

Grab GrabWindow(Display* display, Window window) {
  Grab grab;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, window, &a)) return grab;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!image) return grab;
  grab.w = a.width;
  grab.h = a.height;
  grab.pixels.resize(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
  // 32-bit pixels, low byte first (as Xvfb sends them here), are read byte by byte: XGetPixel,
  // a call per pixel, takes seconds for a whole screen in a sanitized build.
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  std::uint32_t* out = grab.pixels.data();
  for (int y = 0; y < a.height; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(image->data) +
                      static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
    for (int x = 0; x < a.width; ++x, ++out) {
      const unsigned char* p = row + 4 * static_cast<std::ptrdiff_t>(x);
      *out = direct ? std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16
                    : static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
    }
  }
  XDestroyImage(image);
  return grab;
}

// A key pressed and released in the window, as the X server would send it; `modifier` is held
// around it.
void SendKey(Display* display, Window window, KeySym key, KeySym modifier = NoSymbol) {
  auto send = [&](KeySym sym, int type, unsigned state) {
    XKeyEvent e{};
    e.type = type;
    e.display = display;
    e.window = window;
    e.root = DefaultRootWindow(display);
    e.time = CurrentTime;
    e.same_screen = True;
    e.state = state;
    e.keycode = XKeysymToKeycode(display, sym);
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&e));
  };
  const unsigned held = modifier == NoSymbol ? 0 : Mod1Mask;
  if (modifier != NoSymbol) send(modifier, KeyPress, 0);
  send(key, KeyPress, held);
  send(key, KeyRelease, held);
  if (modifier != NoSymbol) send(modifier, KeyRelease, held);
  XFlush(display);
}

// Waits for `done`, looking again whenever the X server has news and at least every 50 ms (the
// program draws in its own time); false after a minute.
bool WaitFor(Display* display, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    ::poll(&p, 1, 50);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
  }
  return true;
}

// The picture the window should show for a screen at a layout: black around it, the screen as
// the backend fills its texture, scaled by the renderer to the layout's place (whole multiples).
Grab Expected(const std::vector<std::uint8_t>& screen_indices,
              const std::array<platform::Rgb8, platform::kScreenColours>& colours,
              const scaler::Layout& layout, int w, int h) {
  platform::ScreenPixels screen{};
  std::copy(screen_indices.begin(), screen_indices.end(), screen.begin());
  std::vector<std::uint32_t> texture(static_cast<std::size_t>(layout.columns) *
                                     static_cast<std::size_t>(layout.rows));
  const auto pitch = static_cast<std::size_t>(layout.columns);
  if (layout.columns == kScreenWidth) {
    scaler::FillRows(screen, colours, layout.rows, texture.data(), pitch);
  } else {
    scaler::FillSharp(screen, colours, layout.columns, layout.rows, texture.data(), pitch);
  }
  Grab grab{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0)};
  const scaler::Rect& dst = layout.dst;
  std::vector<std::size_t> column(static_cast<std::size_t>(dst.w));
  for (int x = 0; x < dst.w; ++x) {
    column[static_cast<std::size_t>(x)] = static_cast<std::size_t>(x * layout.columns / dst.w);
  }
  for (int y = 0; y < dst.h; ++y) {
    const std::uint32_t* from =
        texture.data() + static_cast<std::size_t>(y * layout.rows / dst.h) * pitch;
    std::uint32_t* to = grab.pixels.data() +
                        static_cast<std::size_t>(dst.y + y) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(dst.x);
    for (std::size_t x = 0; x < column.size(); ++x) to[x] = from[column[x]] & 0xFFFFFFu;
  }
  return grab;
}

// The four colours as the window shows them: each at the middle of a screen pixel of its index,
// which no scaling mixes with another. Empty when the picture is not at the layout's place.
std::optional<std::array<platform::Rgb8, platform::kScreenColours>> ShownColours(
    const Grab& grab, const std::vector<std::uint8_t>& screen, const scaler::Layout& layout) {
  std::array<platform::Rgb8, platform::kScreenColours> colours{};
  std::array<bool, platform::kScreenColours> seen{};
  const scaler::Rect& dst = layout.dst;
  if (grab.w < dst.x + dst.w || grab.h < dst.y + dst.h) return std::nullopt;
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    for (int sx = 0; sx < kScreenWidth; ++sx) {
      const std::uint8_t index = screen[static_cast<std::size_t>(sy * kScreenWidth + sx)] & 3u;
      if (seen[index]) continue;
      const std::uint32_t shown = grab.at(dst.x + (2 * sx + 1) * dst.w / (2 * kScreenWidth),
                                          dst.y + (2 * sy + 1) * dst.h / (2 * kScreenHeight));
      colours[index] = {static_cast<std::uint8_t>(shown >> 16),
                        static_cast<std::uint8_t>(shown >> 8), static_cast<std::uint8_t>(shown)};
      seen[index] = true;
    }
  }
  return colours;
}

// The picture a layout should show, made again only when the colours seen change.
struct ExpectedPicture {
  std::array<std::uint32_t, platform::kScreenColours> colours{};
  std::optional<Grab> picture;
};

// Where the grab differs from what the layout should show ("" when nowhere).
std::string Difference(const Grab& grab, const std::vector<std::uint8_t>& screen,
                       const scaler::Layout& layout, ExpectedPicture& expected) {
  const auto colours = ShownColours(grab, screen, layout);
  if (!colours) {
    return "the window is " + std::to_string(grab.w) + "x" + std::to_string(grab.h);
  }
  std::array<std::uint32_t, platform::kScreenColours> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = scaler::PackArgb((*colours)[i]);
  if (!expected.picture || expected.colours != packed) {
    expected.colours = packed;
    expected.picture = Expected(screen, *colours, layout, grab.w, grab.h);
  }
  const Grab& picture = *expected.picture;
  if (grab.pixels == picture.pixels) return {};
  for (int y = 0; y < grab.h; ++y) {
    for (int x = 0; x < grab.w; ++x) {
      if (grab.at(x, y) != picture.at(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "at %d,%d the window shows %06x, not %06x", x, y,
                      grab.at(x, y), picture.at(x, y));
        return text;
      }
    }
  }
  return {};
}

// The program's screen as F12 saves it, in the folder the settings name (made by the program),
// named on stderr by its absolute path.
std::vector<std::uint8_t> Screenshot(Display* display, Window window, WindowedTrivia& trivia,
                                     const fs::path& folder, int number) {
  SendKey(display, window, XK_F12);
  char name[32];
  std::snprintf(name, sizeof name, "trivia-%04d.png", number);
  const std::string said = "Screenshot saved: " + (folder / name).string() + "\n";
  EXPECT_TRUE(WaitFor(display, [&] { return trivia.Stderr().find(said) != std::string::npos; }))
      << trivia.Stderr();
  return testing_support::ReadScreenPicture(folder / name);
}

class ProjectorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.display().empty()) GTEST_SKIP() << "no X server: Xvfb is not installed";
    if (!server_.own()) GTEST_SKIP() << "the X server is not the test's own 1920x1080 screen";
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
  }
  // Starts trivia with the settings file and finds its window.
  void Start(const std::string& settings) {
    trivia_.emplace(std::map<std::string, std::string>{{"DISPLAY", server_.display()},
                                                       {"SDL_VIDEODRIVER", "x11"}},
                    Inherited::kDefault, settings + "screenshots = " + shots_.string() + "\n");
    ASSERT_GT(trivia_->pid(), 0);
    ASSERT_TRUE(trivia_->shown()) << "no frame was shown\n" << trivia_->Stderr();
    display_ = XOpenDisplay(server_.display().c_str());
    ASSERT_NE(display_, nullptr);
    window_ = WindowOfProcess(display_, DefaultRootWindow(display_), trivia_->pid());
    ASSERT_NE(window_, 0u);
  }
  XWindowAttributes Attributes() const {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, window_, &a);
    return a;
  }
  // Waits until the window shows the screen at the layout for its size; the last difference
  // when it never does.
  std::string Shows(const std::vector<std::uint8_t>& screen, bool aspect, scaler::Scaling scaling,
                    int w, int h) {
    std::string difference;
    ExpectedPicture expected;
    const scaler::Layout layout = scaler::LayoutFor(w, h, aspect, scaling);
    WaitFor(display_, [&] {
      const Grab grab = GrabWindow(display_, window_);
      difference = grab.w == w && grab.h == h
                       ? Difference(grab, screen, layout, expected)
                       : "the window is " + std::to_string(grab.w) + "x" + std::to_string(grab.h);
      return difference.empty();
    });
    return difference;
  }

  XServer server_{"1920x1080x24"};
  testing_support::ScratchDir scratch_;
  fs::path shots_ = scratch_ / "class" / "shots";  // missing: F12 makes it
  std::optional<WindowedTrivia> trivia_;
  Display* display_ = nullptr;
  Window window_ = 0;
};

// On a 1920x1080 projector the 4:3 picture fills the height, 1440x1080 in the middle, pixels
// sharp; F10 goes back to whole multiples, 1280x960.
TEST_F(ProjectorScreen, StartsFullScreenAndFits) {
  Start("fullscreen = yes\nscaling = fit\n");
  const XWindowAttributes a = Attributes();
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.width, 1920);
  EXPECT_EQ(a.height, 1080);
  const std::vector<std::uint8_t> screen = Screenshot(display_, window_, *trivia_, shots_, 1);
  ASSERT_EQ(screen.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  EXPECT_EQ(scaler::LayoutFor(1920, 1080, true, scaler::Scaling::kFit).dst,
            (scaler::Rect{240, 0, 1440, 1080}));
  EXPECT_EQ(Shows(screen, true, scaler::Scaling::kFit, 1920, 1080), "");

  SendKey(display_, window_, XK_F10);
  EXPECT_EQ(scaler::LayoutFor(1920, 1080, true).dst, (scaler::Rect{320, 60, 1280, 960}));
  EXPECT_EQ(Shows(screen, true, scaler::Scaling::kWhole, 1920, 1080), "");
  // Square pixels fit too: 1728x1080.
  SendKey(display_, window_, XK_F10);
  SendKey(display_, window_, XK_F11);
  EXPECT_EQ(Shows(screen, false, scaler::Scaling::kFit, 1920, 1080), "");
  EXPECT_EQ(trivia_->Stderr().find("ALSA"), std::string::npos) << trivia_->Stderr();
}

// No window manager carries out the fullscreen request here: the window is sized by the program,
// and the picture follows it there and back.
TEST_F(ProjectorScreen, AltEnterFollowsTheWindowWithoutAWindowManager) {
  Start("");
  const XWindowAttributes before = Attributes();
  const std::vector<std::uint8_t> screen = Screenshot(display_, window_, *trivia_, shots_, 1);
  ASSERT_EQ(screen.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  EXPECT_EQ(Shows(screen, true, scaler::Scaling::kWhole, before.width, before.height), "");

  SendKey(display_, window_, XK_Return, XK_Alt_L);
  EXPECT_EQ(Shows(screen, true, scaler::Scaling::kWhole, 1920, 1080), "");
  XWindowAttributes a = Attributes();
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);

  SendKey(display_, window_, XK_Return, XK_Alt_L);
  EXPECT_EQ(Shows(screen, true, scaler::Scaling::kWhole, before.width, before.height), "");
  a = Attributes();
  EXPECT_EQ(a.x, before.x);
  EXPECT_EQ(a.y, before.y);
}

}  // namespace
