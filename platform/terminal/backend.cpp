// The text screen in the terminal the program was started from, through curses: the 80x25 cells
// drawn with the 16 PC colours, keys read without echo and turned into DOS codes once, as they
// come (curses_keys.h).
// Whatever ends the program (its own end, a fatal error, a signal) gives the terminal back as
// it was found.
#define NCURSES_WIDECHAR 1  // the wide-character calls of curses

#include "platform/backend.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/key_buffer.h"
#include "platform/keyboard.h"
#include "platform/settings.h"
#include "platform/terminal/curses_keys.h"
#include "platform/textscreen.h"

namespace platform {
namespace {

// PC text colours 0..7 (black, blue, green, cyan, red, magenta, brown, light grey) as curses
// colours; 8..15 are their bright forms, curses colour + 8 on a 16-colour terminal.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int kBrightColour = 8;
constexpr int kPcColours = 16;

constexpr int kEscDelayMs = 25;     // how long a lone Esc waits for the rest of a key sequence
constexpr int kExitOnSignal = 128;  // shell convention: 128 + the signal number

// The signals that end the program; each gives the terminal back first.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Set from the signal handler; the self-pipe wakes a wait that is already sleeping in poll.
volatile sig_atomic_t g_pending_signal = 0;
int g_wake_pipe[2] = {-1, -1};

extern "C" void OnEndSignal(int sig) {
  g_pending_signal = sig;
  const int saved_errno = errno;
  if (g_wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

// The last resort when the program ends without Finish (an exit() or an uncaught exception):
// a raw, echo-less terminal must never be left behind.
bool g_curses_active = false;
std::terminate_handler g_previous_terminate = nullptr;

void RestoreTerminalAtExit() {
  if (g_curses_active) {
    g_curses_active = false;
    ::endwin();
  }
}

[[noreturn]] void RestoreTerminalOnTerminate() {
  RestoreTerminalAtExit();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

std::string Utf8(wchar_t wc) {
  const auto c = static_cast<std::uint32_t>(wc);
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

class TerminalBackend final : public Backend {
 public:
  TerminalBackend() : start_(std::chrono::steady_clock::now()), seed_(SeedSetting()) {}
  ~TerminalBackend() override { Restore(); }

  bool OpenGraphics(std::string& error) override {
    error = "This program needs a graphics window; the terminal backend has none.";
    return false;
  }
  void CloseGraphics() override {}

  bool OpenTextScreen(std::string& error) override {
    if (screen_) return true;
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
      error = "The text screen needs a terminal: run the program with its input and output on one.";
      return false;
    }
    std::setlocale(LC_CTYPE, "");
    unicode_ = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    if (!InstallSignalHandlers()) {
      error = "The terminal cannot be prepared (no signal pipe).";
      return false;
    }
    screen_ = ::newterm(nullptr, stdout, stdin);
    if (!screen_) {
      RemoveSignalHandlers();
      error = "The terminal type \"" + Setting("TERM") + "\" is not known to curses.";
      return false;
    }
    g_curses_active = true;
    static bool hooks_installed = false;
    if (!hooks_installed) {
      hooks_installed = true;
      std::atexit(RestoreTerminalAtExit);
      g_previous_terminate = std::set_terminate(RestoreTerminalOnTerminate);
    }
    ::raw();  // Ctrl+C arrives as the key code 3, as on the PC
    ::noecho();
    ::nonl();
    ::keypad(stdscr, TRUE);
    DefineBothArrowForms();
    ::meta(stdscr, TRUE);
    ::intrflush(stdscr, FALSE);
    ::nodelay(stdscr, TRUE);  // reads only drain what came; waits sleep in poll()
    ::set_escdelay(kEscDelayMs);
    ::curs_set(0);
    if (::has_colors()) {
      ::start_color();
      colours_ = COLORS;
    }
    CaptureStderr();
    return true;
  }

  void CloseTextScreen() override { Restore(); }

  // Curses knows the keys in the form the terminal description gives (keypad mode); terminals
  // that ignore keypad mode send the other form, which must move the highlight just the same.
  static void DefineBothArrowForms() {
    struct Sequence {
      const char* bytes;
      int key;
    };
    static const Sequence kSequences[] = {
        {"\033[A", KEY_UP},    {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
        {"\033[H", KEY_HOME},  {"\033[F", KEY_END},  {"\033OA", KEY_UP},    {"\033OB", KEY_DOWN},
        {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT}, {"\033OH", KEY_HOME},  {"\033OF", KEY_END},
    };
    for (const Sequence& s : kSequences) {
      if (::key_defined(s.bytes) == 0) ::define_key(s.bytes, s.key);
    }
  }

  bool KeyPressed() override {
    if (!screen_) return false;
    CheckSignal();
    Drain();
    return keys_.HasTypedKey();
  }

  DosKey ReadKey() override {
    if (!screen_) Exit(0);  // no terminal to read from: nothing can ever be typed
    while (!keys_.HasTypedKey()) WaitForInput(-1);
    return keys_.Take();
  }

  bool PollKey(int ms) override {
    if (!screen_) return false;
    if (keys_.HasTypedKey()) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (!WaitForInput(left.count() < 0 ? 0 : static_cast<int>(left.count()))) return false;
      if (keys_.HasTypedKey()) return true;
    }
  }

  void SetTone(int) override {}  // a terminal has no loudspeaker worth the name

  void Delay(int ms) override {
    if (screen_) Render();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      CheckSignal();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      pollfd fd{g_wake_pipe[0], POLLIN, 0};
      ::poll(&fd, g_wake_pipe[0] >= 0 ? 1 : 0, static_cast<int>(left.count()));
    }
  }

  std::uint64_t Ticks() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start_)
                                          .count());
  }
  std::uint32_t ClockSeed() override { return SeedFromClock(seed_, Ticks()); }

  void Finish(int exit_code) override {
    const bool shown = screen_ != nullptr;
    Restore();
    // The alternate screen of the terminal is gone now: the last words of a program that ended
    // by itself ("Installation Complete.") stay on the ordinary screen, as they did on the PC.
    if (shown && !ended_by_signal_ && exit_code == 0) PrintFinalScreen();
    ReplayStderr();
  }

 private:
  // Drains the keys that came, then sleeps in poll() until input, a signal or the time limit.
  // Returns false when the time ran out.
  bool WaitForInput(int timeout_ms) {
    Render();
    for (;;) {
      CheckSignal();
      Drain();
      if (keys_.HasTypedKey()) return true;
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
      const int rc = ::poll(fds, 2, timeout_ms);
      if (rc == 0) return false;
      if (rc < 0 && errno != EINTR) {
        // The terminal is gone (a hang-up with the signal ignored, say): end as Ctrl+C would.
        Exit(0);
      }
      if (rc > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) &&
          !(fds[0].revents & POLLIN)) {
        Exit(0);
      }
      // EINTR: a resize (curses reports it as a key) or one of our signals; look again.
    }
  }

  void CheckSignal() {
    if (g_pending_signal == 0) return;
    const int sig = g_pending_signal;
    ended_by_signal_ = true;
    Exit(kExitOnSignal + sig);
  }

  // Keys that do not fit in the buffer wait in the terminal's own input: nothing typed is lost.
  void Drain() {
    while (!keys_.Full()) {
      wint_t wc = 0;
      const int kind = ::wget_wch(stdscr, &wc);
      if (kind == ERR) return;
      if (kind != KEY_CODE_YES) {
        PushKey(curses_keys::FromCharacter(static_cast<wchar_t>(wc)));
      } else if (wc == KEY_RESIZE) {
        Render();
      } else {
        const int code = static_cast<int>(wc);
        const char* name = ::keyname(code);
        PushKey(curses_keys::FromKeyCode(code, name ? name : ""));
      }
    }
  }

  void PushKey(std::optional<DosKey> key) {
    if (key) keys_.Push(*key);
  }

  short PairFor(int fg, int bg) {
    const int index = (fg & 15) * kPcColours + (bg & 15);
    if (pairs_[index] != 0 || pairs_failed_[index]) return pairs_[index];
    if (next_pair_ >= COLOR_PAIRS) {
      pairs_failed_[index] = true;  // out of pairs: the terminal's own colours
      return 0;
    }
    if (::init_pair(static_cast<short>(next_pair_), CursesColour(fg), CursesColour(bg)) == ERR) {
      pairs_failed_[index] = true;
      return 0;
    }
    pairs_[index] = static_cast<short>(next_pair_++);
    return pairs_[index];
  }

  short CursesColour(int pc) const {
    const short base = kPcToCurses[pc & 7];
    return (pc & kBrightColour) && colours_ >= kPcColours ? static_cast<short>(base + kBrightColour)
                                                          : base;
  }

  void DrawCell(int row, int col, const TextCell& cell) {
    const auto byte = static_cast<unsigned char>(cell.ch);
    wchar_t glyph[2] = {cp437::ToUnicode(byte), 0};
    if (!unicode_ && glyph[0] >= 128) glyph[0] = L'?';  // the locale cannot show the PC glyph
    if (glyph[0] < 32) glyph[0] = L' ';
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (colours_ >= 8) {
      pair = PairFor(cell.fg, cell.bg);
      if ((cell.fg & kBrightColour) && colours_ < kPcColours) attrs |= A_BOLD;
    } else {
      // A monochrome terminal: a light background is the reverse video of the old mono screens.
      if (cell.bg != text_colour::kBlack) attrs |= A_REVERSE;
      if (cell.fg & kBrightColour) attrs |= A_BOLD;
    }
    cchar_t cc{};
    ::setcchar(&cc, glyph, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
  }

  // Draws the cells. A terminal smaller than 80x25 shows what fits; when that hides anything,
  // its last line says so.
  void Render() {
    if (!screen_) return;
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    if (rows < 1 || cols < 1) return;
    const TextCells& cells = TextScreenCells();
    int shown_rows = rows < kTextRows ? rows : kTextRows;
    const int shown_cols = cols < kTextColumns ? cols : kTextColumns;
    bool hidden = false;
    for (int r = 0; r < kTextRows && !hidden; ++r) {
      for (int c = 0; c < kTextColumns; ++c) {
        if (r < shown_rows && c < shown_cols) continue;
        const TextCell& cell = cells[static_cast<std::size_t>(r * kTextColumns + c)];
        const bool blank = cell.ch == ' ' || cell.ch == '\0';
        if (!blank || cell.bg != text_colour::kBlack) {
          hidden = true;
          break;
        }
      }
    }
    if (hidden && shown_rows == rows) --shown_rows;  // room for the notice
    ::werase(stdscr);
    for (int r = 0; r < shown_rows; ++r) {
      for (int c = 0; c < shown_cols; ++c) {
        DrawCell(r, c, cells[static_cast<std::size_t>(r * kTextColumns + c)]);
      }
    }
    if (hidden) {
      const std::string notice = "Enlarge the terminal to 80x25 to see the whole screen (it is " +
                                 std::to_string(cols) + "x" + std::to_string(rows) + ").";
      wattrset(stdscr, A_REVERSE);
      mvwaddnstr(stdscr, rows - 1, 0, notice.c_str(), cols);
      wattrset(stdscr, A_NORMAL);
    }
    ::wrefresh(stdscr);
  }

  void PrintFinalScreen() {
    const TextCells& cells = TextScreenCells();
    int last = TextCursorRow() - 1;  // the line breaks written at the end count too
    if (TextCursorColumn() > 1) last = TextCursorRow();
    for (int r = kTextRows; r > last; --r) {
      bool blank = true;
      for (int c = 0; c < kTextColumns && blank; ++c) {
        const char ch = cells[static_cast<std::size_t>((r - 1) * kTextColumns + c)].ch;
        blank = ch == ' ' || ch == '\0';
      }
      if (!blank) {
        last = r;
        break;
      }
    }
    std::string out;
    for (int r = 0; r < last; ++r) {
      std::string line;
      for (int c = 0; c < kTextColumns; ++c) {
        const auto byte =
            static_cast<unsigned char>(cells[static_cast<std::size_t>(r * kTextColumns + c)].ch);
        wchar_t glyph = cp437::ToUnicode(byte);
        if (glyph < 32) glyph = L' ';
        if (!unicode_ && glyph >= 128) glyph = L'?';
        line += Utf8(glyph);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line;
      out += '\n';
    }
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
  }

  // While curses owns the terminal, messages to stderr would land in the middle of the screen
  // and be wiped; they are kept and shown once the terminal is back.
  void CaptureStderr() {
    if (!::isatty(STDERR_FILENO)) return;
    captured_ = std::tmpfile();
    if (!captured_) return;
    std::fflush(stderr);
    saved_stderr_ = ::dup(STDERR_FILENO);
    if (saved_stderr_ < 0 || ::dup2(::fileno(captured_), STDERR_FILENO) < 0) {
      if (saved_stderr_ >= 0) ::close(saved_stderr_);
      saved_stderr_ = -1;
      std::fclose(captured_);
      captured_ = nullptr;
    }
  }

  void ReplayStderr() {
    if (saved_stderr_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_stderr_, STDERR_FILENO);
    ::close(saved_stderr_);
    saved_stderr_ = -1;
    std::rewind(captured_);
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, captured_)) > 0) std::fwrite(buf, 1, n, stderr);
    std::fflush(stderr);
    std::fclose(captured_);
    captured_ = nullptr;
  }

  void Restore() {
    if (screen_) {
      ::curs_set(1);
      ::endwin();
      ::delscreen(screen_);
      screen_ = nullptr;
      g_curses_active = false;
      RemoveSignalHandlers();
    }
  }

  bool InstallSignalHandlers() {
    if (::pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
      g_wake_pipe[0] = g_wake_pipe[1] = -1;
      return false;
    }
    g_pending_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a sleeping wait wakes up
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
      ::sigaction(kEndSignals[i], &action, &previous_[i]);
    }
    return true;
  }

  void RemoveSignalHandlers() {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
      ::sigaction(kEndSignals[i], &previous_[i], nullptr);
    for (int& fd : g_wake_pipe) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }

  std::chrono::steady_clock::time_point start_;
  std::optional<std::uint32_t> seed_;
  SCREEN* screen_ = nullptr;
  bool unicode_ = false;
  int colours_ = 0;
  short pairs_[kPcColours * kPcColours] = {};
  bool pairs_failed_[kPcColours * kPcColours] = {};
  int next_pair_ = 1;  // pair 0 is the terminal's own colours
  KeyBuffer keys_;
  bool ended_by_signal_ = false;
  struct sigaction previous_[std::size(kEndSignals)] = {};
  std::FILE* captured_ = nullptr;
  int saved_stderr_ = -1;
};

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend() { return std::make_unique<TerminalBackend>(); }

}  // namespace platform
