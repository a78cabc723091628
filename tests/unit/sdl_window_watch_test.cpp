// The window watch when the connection to the X server is lost, against a stand-in server in
// this process: it answers Xlib's opening of the display and the requests that want a reply with
// empty replies, and then drops its connections, as an X server that ends (or xkill) does.
// Xlib's own handling ends a process with code 1 at the next request; with the watch, the
// window's connection goes on and the loss is noted (and queued as the window's destruction,
// which wakes a wait for events), and any other connection of the program ends it with code 0,
// as a closed window does.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/window_watch.h"

// After gtest, whose internal names Xlib's macros (None, Bool, ...) would otherwise replace.
#include <X11/Xlib.h>

namespace {

std::size_t Pad4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}
std::uint16_t Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

// The reply to a client's opening: one 1024x768 screen of depth 24 with one TrueColor visual,
// in the byte order of this machine's clients (least significant byte first).
std::vector<std::uint8_t> SetupReply() {
  constexpr std::uint32_t kRoot = 0x100, kColormap = 0x101, kVisual = 0x102;
  const std::string vendor = "stand-in";
  std::vector<std::uint8_t> body;
  Put32(body, 1);           // release
  Put32(body, 0x00200000);  // resource id base
  Put32(body, 0x001FFFFF);  // resource id mask
  Put32(body, 0);           // motion buffer size
  Put16(body, static_cast<std::uint16_t>(vendor.size()));
  Put16(body, 0xFFFF);                                    // maximum request length
  body.insert(body.end(), {1, 2, 0, 0, 32, 32, 8, 255});  // screens, formats, orders, keycodes
  Put32(body, 0);
  body.insert(body.end(), vendor.begin(), vendor.end());
  body.resize(Pad4(body.size()), 0);
  body.insert(body.end(), {1, 1, 32, 0, 0, 0, 0, 0});    // depth 1: 1 bit a pixel
  body.insert(body.end(), {24, 32, 32, 0, 0, 0, 0, 0});  // depth 24: 32 bits a pixel
  Put32(body, kRoot);
  Put32(body, kColormap);
  Put32(body, 0xFFFFFF);  // white
  Put32(body, 0);         // black
  Put32(body, 0);         // input masks
  Put16(body, 1024);
  Put16(body, 768);
  Put16(body, 270);
  Put16(body, 203);
  Put16(body, 1);
  Put16(body, 1);
  Put32(body, kVisual);
  body.insert(body.end(), {0, 0, 24, 1});  // backing stores, save unders, root depth, depths
  body.insert(body.end(), {24, 0});
  Put16(body, 1);  // visuals
  Put32(body, 0);
  Put32(body, kVisual);
  body.insert(body.end(), {4, 8});  // TrueColor, bits per channel
  Put16(body, 256);
  Put32(body, 0xFF0000);
  Put32(body, 0x00FF00);
  Put32(body, 0x0000FF);
  Put32(body, 0);
  std::vector<std::uint8_t> reply = {1, 0};
  Put16(reply, 11);
  Put16(reply, 0);
  Put16(reply, static_cast<std::uint16_t>(body.size() / 4));
  reply.insert(reply.end(), body.begin(), body.end());
  return reply;
}

// The core requests that are answered; no extension is present.
const std::set<int> kWithReply = {3,  14, 15, 16, 17, 20,  21,  23,  26,  31,  38,  39,  40,
                                  43, 44, 47, 48, 49, 50,  52,  73,  83,  84,  85,  86,  87,
                                  91, 92, 97, 98, 99, 101, 103, 106, 108, 110, 116, 118, 119};

class StandInXServer {
 public:
  StandInXServer() {
    ::pipe2(stop_, O_CLOEXEC);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // An abstract socket, which Xlib tries first on Linux: nothing is made in /tmp/.X11-unix.
    for (int n = 7000 + ::getpid() % 1000; n < 9000 && display_.empty(); ++n) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
      std::memcpy(address.sun_path + 1, path.data(), path.size());
      const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
      if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0) {
        display_ = ":" + std::to_string(n);
      }
    }
    if (display_.empty() || ::listen(listener_, 4) != 0) return;
    thread_ = std::thread([this] { Serve(); });
  }
  ~StandInXServer() { Drop(); }

  const std::string& display() const { return display_; }

  // Closes every connection, as a server that ends does.
  void Drop() {
    if (!thread_.joinable()) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(stop_[1], &byte, 1);
    thread_.join();
  }

 private:
  void Serve() {
    std::map<int, std::vector<std::uint8_t>> pending;  // a client's unanswered bytes
    std::map<int, bool> opened;
    std::map<int, std::uint16_t> sequence;
    for (;;) {
      std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (const auto& [fd, bytes] : pending) fds.push_back({fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents) break;
      if (fds[1].revents) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) pending[client];
      }
      for (std::size_t i = 2; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        const int fd = fds[i].fd;
        std::uint8_t chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) {
          ::close(fd);
          pending.erase(fd);
          continue;
        }
        std::vector<std::uint8_t>& in = pending[fd];
        in.insert(in.end(), chunk, chunk + got);
        Answer(fd, in, opened[fd], sequence[fd]);
      }
    }
    for (const auto& [fd, bytes] : pending) ::close(fd);
    ::close(listener_);
  }

  static void Answer(int fd, std::vector<std::uint8_t>& in, bool& opened, std::uint16_t& sequence) {
    for (;;) {
      std::vector<std::uint8_t> out;
      std::size_t used = 0;
      if (!opened) {
        if (in.size() < 12) return;
        used = 12 + Pad4(Get16(in, 6)) + Pad4(Get16(in, 8));
        if (in.size() < used) return;
        out = SetupReply();
        opened = true;
      } else {
        if (in.size() < 4) return;
        used = std::size_t{Get16(in, 2)} * 4;
        if (used == 0 || in.size() < used) return;
        ++sequence;
        if (kWithReply.count(in[0]) != 0) {
          out.assign(32, 0);
          out[0] = 1;
          out[2] = static_cast<std::uint8_t>(sequence);
          out[3] = static_cast<std::uint8_t>(sequence >> 8);
        }
      }
      in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(used));
      if (!out.empty()) [[maybe_unused]]
        const ssize_t n = ::write(fd, out.data(), out.size());
    }
  }

  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::string display_;
  std::thread thread_;
};

TEST(WindowWatch, TheWindowsConnectionGoesOnAfterTheServerIsGone) {
  // An Xlib without exit handlers (before 1.7) ends the program at once, with code 0; that
  // would end this test as if it had passed.
  if (!::dlsym(RTLD_DEFAULT, "XSetIOErrorExitHandler")) GTEST_SKIP() << "Xlib older than 1.7";
  StandInXServer server;
  ASSERT_FALSE(server.display().empty());
  platform::sdl::StartWindowWatch();
  Display* display = XOpenDisplay(server.display().c_str());
  ASSERT_NE(display, nullptr);
  platform::sdl::WatchConnection(display, 0x00200001);
  XSync(display, False);
  EXPECT_FALSE(platform::sdl::WindowDestroyed());
  EXPECT_FALSE(platform::sdl::ConnectionLost());

  server.Drop();
  XSync(display, False);  // Xlib's own handling ends the process here, with code 1
  EXPECT_TRUE(platform::sdl::WindowDestroyed());
  EXPECT_TRUE(platform::sdl::ConnectionLost());
  // Later calls on the dead connection return, closing it included. A look for events finds
  // the window's destruction, and nothing after it.
  XNoOp(display);
  XFlush(display);
  ASSERT_EQ(XPending(display), 1);
  XEvent event;
  XNextEvent(display, &event);
  EXPECT_EQ(event.type, DestroyNotify);
  EXPECT_EQ(event.xdestroywindow.window, 0x00200001u);
  EXPECT_EQ(XPending(display), 0);
  XCloseDisplay(display);
  platform::sdl::StopWindowWatch();
}

TEST(WindowWatchDeathTest, AnyOtherConnectionLostEndsTheProgramAsAClosedWindowDoes) {
  EXPECT_EXIT(
      {
        StandInXServer server;
        platform::sdl::StartWindowWatch();
        Display* window_connection = XOpenDisplay(server.display().c_str());
        Display* other = XOpenDisplay(server.display().c_str());
        if (!window_connection || !other) std::exit(3);
        platform::sdl::WatchConnection(window_connection, 0x00200001);
        server.Drop();
        XSync(other, False);
        std::exit(4);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(WindowWatch, WithoutAWatchXlibEndsTheProgramWithCodeOne) {
  // The check of the stand-in: the loss it plays is one that Xlib ends a program for.
  EXPECT_EXIT(
      {
        StandInXServer server;
        Display* display = XOpenDisplay(server.display().c_str());
        if (!display) std::exit(3);
        server.Drop();
        XSync(display, False);
        std::exit(4);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
