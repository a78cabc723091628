// The game `trivia` in the window backend, as a real process: it shows its title board and ends
// with code 0 as a closed window does when it is interrupted (SIGINT, whatever signal state it
// inherits; SIGTERM; SIGHUP, as when its terminal closes), when another X client destroys its
// window, or when its connection to the X server is lost. The signals run on SDL's offscreen
// video driver and need no display; the window tests need a real X server (a private Xvfb when
// installed, else the display the tests run on) and are skipped without one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/run_program.h"

// After gtest, whose internal names Xlib's macros (None, Bool, ...) would otherwise replace.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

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
  WindowedTrivia(const std::map<std::string, std::string>& env, Inherited interrupt) {
    testing_support::CopyProgramDisk(dir_.path());
    testing_support::WriteFile(dir_ / "datadisk", "A\r\n");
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
  XServer() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 3);
      const int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24",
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

}  // namespace
