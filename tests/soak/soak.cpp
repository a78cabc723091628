// Random-key soak of the three programs: many scripted runs, each on a fresh program disk and a
// data disk of sample categories, with a key script drawn at random from the keys the program's
// screens offer, phrases that lead deeper into it, and noise, with <wait N> and <ahead>. Each
// run must end within the time bound with 250 or one of the program's own exit codes, leave no
// sanitizer report and no temporary file, keep the program disk as it was, and leave every file
// of the data disk readable by the game's own readers.
//
// The scripts are repeatable: run k of program p with seed s is always the same script and the
// same TRIVIA_SEED, so `soak --program p --seed s --first k --runs 1 --keep DIR` replays it.
//
//   soak --program trivia|catedit|disksetup [--runs N] [--seed S] [--first K] [--jobs J]
//        [--time-limit SECONDS] [--keep DIR] [--count-waits 1]
//
// Prints one line of figures; exit code 0 when every run passed, 1 otherwise, 2 for a bad
// command line. Failed runs are described on stderr and, with --keep, copied into DIR.
// --count-waits has every run picture its waits for input (TRIVIA_SCREENS) and counts them: how
// far the runs get, at the cost of a picture a key.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/category_files.h"
#include "content/file_names.h"
#include "content/records.h"
#include "platform/headless/key_script.h"
#include "platform/program.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;
using Clock = std::chrono::steady_clock;

// ---- Key scripts ----

// Draws one piece of a script at a time from weighted choices.
class ScriptMaker {
 public:
  explicit ScriptMaker(std::uint64_t seed) : rng_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& from) { return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))]; }

  // One of the entries, each as likely as its weight.
  const std::string& Weighted(const std::vector<std::pair<int, std::string>>& entries) {
    int total = 0;
    for (const auto& e : entries) total += e.first;
    int at = Below(total);
    for (const auto& e : entries) {
      if (at < e.first) return e.second;
      at -= e.first;
    }
    return entries.back().second;
  }

  std::string Word(int longest) {
    std::string w;
    const int n = 1 + Below(longest);
    for (int i = 0; i < n; ++i) w += static_cast<char>('a' + Below(26));
    return w;
  }

  // Something no screen asks for: any printable character, any key code or scan code.
  std::string Noise() {
    switch (Below(4)) {
      case 0: {
        char c = static_cast<char>(' ' + Below(95));
        return c == '<' ? "<lt>" : std::string(1, c);
      }
      case 1: return "<code " + std::to_string(Below(256)) + ">";
      case 2: return "<ext " + std::to_string(Below(256)) + ">";
      default: return Pick<std::string>({"<PgUp>", "<PgDn>", "<F4>", "<F9>", "<F10>", "<gt>", "<Tab>"});
    }
  }

  // Now and then a wait for the countdowns to run, or a key typed ahead.
  std::string Timing() {
    std::string t;
    if (Chance(8)) t += "<wait " + std::to_string(Pick<int>({10, 250, 1000, 4000, 20000, 90000})) + ">";
    if (Chance(5)) t += "<ahead>";
    return t;
  }

 private:
  std::mt19937_64 rng_;
};

using Piece = std::function<std::string(ScriptMaker&)>;

struct Program {
  const char* name;
  std::vector<int> exit_codes;  // besides 250
  // The opening of most scripts, and the pieces that follow.
  std::function<std::string(ScriptMaker&)> opening;
  std::function<std::string(ScriptMaker&)> piece;
};

std::string TriviaPiece(ScriptMaker& m) {
  static const std::vector<std::pair<int, std::string>> keys = {
      {12, " "}, {10, "1"}, {3, "2"}, {1, "3"}, {7, "4"}, {2, "5"}, {2, "6"}, {1, "7"},
      {1, "8"}, {1, "9"}, {4, "<Enter>"}, {1, "<Esc>"}, {1, "<Backspace>"}, {1, "<Ctrl+C>"},
      {4, "word"}, {14, "turn"}, {3, "noise"}};
  const std::string& k = m.Weighted(keys);
  if (k == "word") return m.Word(12);
  if (k == "noise") return m.Noise();
  if (k == "turn") return m.Chance(75) ? " 1" + std::to_string(1 + m.Below(4)) : " 2";  // spin, play or pass
  return k;
}

std::string TriviaOpening(ScriptMaker& m) {
  if (m.Chance(15)) return "";
  std::string s = m.Chance(70) ? "11" + m.Word(10) + "<Enter>" : "12";
  if (s == "12") {
    for (int side = 0; side < 2; ++side) {
      s += m.Word(10) + "<Enter>";
      const int players = m.Below(6);
      for (int p = 0; p < players; ++p) s += m.Word(10) + "<Enter>";
      s += "<Enter>";
    }
  }
  for (int c = 0; c < 4; ++c) s += std::to_string(1 + m.Below(7));  // 7 changes the drive
  return s;
}

// A question as the editor takes it: three lines of words, then four different answers.
std::string TypedQuestion(ScriptMaker& m) {
  std::string s;
  const int words = 1 + m.Below(12);
  for (int w = 0; w < words; ++w) s += (w ? " " : "") + m.Word(9);
  s += "<Enter>";
  for (int a = 0; a < 4; ++a) s += m.Word(6) + std::to_string(a) + "<Enter>";
  return s;
}

std::string CateditPiece(ScriptMaker& m) {
  static const std::vector<std::pair<int, std::string>> keys = {
      {8, "digit"}, {1, "7"}, {1, "8"}, {3, "<Esc>"}, {6, "<Enter>"}, {8, "word"},
      {8, "question"}, {3, "create"}, {3, "save"}, {1, "print"}, {2, "change"},
      {1, "delete"}, {1, "rename"}, {2, "<Tab>"}, {1, "<Shift+Tab>"}, {2, "<Up>"}, {2, "<Down>"},
      {2, "<Left>"}, {2, "<Right>"}, {1, "<Home>"}, {1, "<End>"}, {1, "<Ins>"}, {1, "<Del>"},
      {2, "<Backspace>"}, {1, "<F1>"}, {2, "<F2>"}, {2, "<F3>"}, {1, "<Alt+S>"},
      {1, "<Ctrl+Home>"}, {1, "<Ctrl+End>"}, {1, " "}, {1, "<Close>"}, {3, "noise"}};
  const std::string& k = m.Weighted(keys);
  const std::string slot = std::to_string(1 + m.Below(6));
  if (k == "digit") return std::to_string(1 + m.Below(6));
  if (k == "word") return m.Word(12);
  if (k == "noise") return m.Noise();
  if (k == "question") return TypedQuestion(m);
  if (k == "create") return "1" + m.Word(12) + "<Enter>";
  if (k == "save") return "<F3>1";
  if (k == "print") return m.Chance(50) ? "<F3>2" : "3" + slot + " ";
  if (k == "change") return "2" + slot;
  if (k == "delete") return "4" + slot + "1";
  if (k == "rename") return "5" + slot + m.Word(12) + "<Enter>";
  return k;
}

std::string CateditOpening(ScriptMaker& m) {
  if (m.Chance(10)) return "";
  std::string s = "<Enter>";  // the disk in the data drive
  if (m.Chance(60)) {
    s += "1" + m.Word(12) + "<Enter>";  // a new category of five questions or more
    const int questions = 4 + m.Below(4);
    for (int q = 0; q < questions; ++q) s += TypedQuestion(m);
    if (m.Chance(70)) s += "<F3>1";
  }
  return s;
}

std::string DiskSetupPiece(ScriptMaker& m) {
  static const std::vector<std::pair<int, std::string>> keys = {
      {20, "<Left>"}, {20, "<Right>"}, {1, "<Enter>"}, {1, "<Ctrl+C>"}, {4, "K"}, {4, "M"},
      {4, "<Up>"}, {4, "<Down>"}, {8, "noise"}};
  const std::string& k = m.Weighted(keys);
  return k == "noise" ? m.Noise() : k;
}

const std::vector<Program>& Programs() {
  static const std::vector<Program> programs = {
      {"trivia", {0, 1}, TriviaOpening, TriviaPiece},
      {"catedit", {0, 1}, CateditOpening, CateditPiece},
      {"disksetup", {0}, [](ScriptMaker&) { return std::string(); }, DiskSetupPiece},
  };
  return programs;
}

std::string MakeScript(const Program& program, ScriptMaker& m) {
  std::string s = program.opening(m);
  const int pieces = m.Chance(20) ? 1 + m.Below(20) : 20 + m.Below(400);
  for (int i = 0; i < pieces; ++i) s += m.Timing() + program.piece(m);
  return s;
}

// ---- The disks ----

struct Fixture {
  fs::path program_disk;  // a copy of the built one, datadisk naming drive A
  fs::path data_disk;     // drive A: four of the sample categories, two slots free
};

Fixture MakeFixture(const fs::path& root) {
  Fixture f{root / "program", root / "data-a"};
  testing_support::CopyProgramDisk(f.program_disk);
  WriteFile(f.program_disk / "datadisk", "A\r\n");
  fs::create_directories(f.data_disk);
  WriteFile(f.data_disk / "DISKNAME.TRV", "SOAK\r\n");
  WriteFile(f.data_disk / "CATEGORY.TRV", "Red\r\nGreen\r\nBlue\r\nGold\r\n\r\n\r\n");
  for (const char* n : {"1", "2", "3", "4"}) {
    const std::string name = std::string("Cat") + n + ".trv";
    fs::copy_file(f.program_disk / name, f.data_disk / name);
  }
  return f;
}

std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    files[e.path().filename().string()] = e.is_regular_file() ? ReadFile(e.path()) : "(not a file)";
  }
  return files;
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Every file of the data disk read as the game and the editor read them; what fails, or empty.
std::string DataDiskFaults(const fs::path& data_disk) {
  ::setenv("TRIVIA_DRIVE_A", data_disk.c_str(), 1);
  std::string faults;
  try {
    content::CategoryList list;
    if (fs::exists(data_disk / content::kCategoryListFile)) {
      if (!content::ReadGameCategoryList("A", list)) faults += "the game cannot open CATEGORY.TRV; ";
      std::string disk_name;
      if (content::ReadCategoryList("A", list, disk_name) != 0) faults += "the editor cannot read CATEGORY.TRV; ";
    }
    // Category files of free slots too: a deleted category's file stays on the disk.
    for (char slot = '1'; slot <= '6'; ++slot) {
      const std::string name = content::CategoryFileName("A", slot);
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(data_disk, ec)) {
        if (!SameName(e.path().filename().string(), name.substr(2))) continue;
        content::CategoryRecord category;
        content::ReadCategoryFile(name, category);
      }
    }
  } catch (const platform::ExitRequest& e) {
    faults += "a reader ends the program with " + std::to_string(e.code) + "; ";
  }
  return faults;
}

// ---- Runs ----

struct Run {
  int index = 0;
  std::string script;
  std::size_t keys = 0;
  std::unique_ptr<testing_support::ScratchDir> dir;
  Fixture fixture;
  std::map<std::string, std::string> program_disk_before;
  pid_t pid = -1;
  int pidfd = -1;
  Clock::time_point started;
};

struct Options {
  const Program* program = nullptr;
  int runs = 100;
  std::uint64_t seed = 1;
  int first = 0;
  int jobs = 1;
  double time_limit_s = 60;
  fs::path keep;
  bool count_waits = false;
};

std::uint64_t RunSeed(const Options& o, int index) {
  // Different programs and runs get unrelated streams from one seed.
  std::seed_seq seq{static_cast<std::uint32_t>(o.seed), static_cast<std::uint32_t>(o.seed >> 32),
                    static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(std::strlen(o.program->name)),
                    static_cast<std::uint32_t>(o.program->name[0])};
  std::uint32_t out[2];
  seq.generate(out, out + 2);
  return (static_cast<std::uint64_t>(out[0]) << 32) | out[1];
}

void Start(const Options& o, Run& run) {
  ScriptMaker maker(RunSeed(o, run.index));
  run.script = MakeScript(*o.program, maker);
  std::string error;
  const auto parsed = platform::ParseKeyScript(run.script, error);
  if (!parsed) {
    std::fprintf(stderr, "soak: run %d made a script it cannot parse: %s\n", run.index, error.c_str());
    std::exit(1);
  }
  run.keys = parsed->size();
  run.dir = std::make_unique<testing_support::ScratchDir>();
  run.fixture = MakeFixture(run.dir->path());
  run.program_disk_before = Contents(run.fixture.program_disk);
  const fs::path root = run.dir->path();
  WriteFile(root / "keys", run.script);
  const std::string program = testing_support::ProgramPath(o.program->name);
  const std::string trivia_seed = std::to_string(maker.Below(1 << 30));
  if (o.count_waits) fs::create_directories(root / "waits");
  run.started = Clock::now();
  run.pid = ::fork();
  if (run.pid == 0) {
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    const int err = ::open((root / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    if (::chdir(run.fixture.program_disk.c_str()) != 0) ::_exit(127);
    for (char l = 'B'; l <= 'Z'; ++l) {
      const std::string var = std::string("TRIVIA_DRIVE_") + l;
      ::setenv(var.c_str(), (root / (std::string("drive-") + static_cast<char>(l - 'A' + 'a'))).c_str(), 1);
    }
    ::setenv("TRIVIA_DRIVE_A", run.fixture.data_disk.c_str(), 1);
    ::unsetenv("TRIVIA_PROGRAM_DRIVE");
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    ::setenv("TRIVIA_PRINTER", (root / "printer.txt").c_str(), 1);
    ::setenv("TRIVIA_KEYS", (root / "keys").c_str(), 1);
    ::setenv("TRIVIA_SEED", trivia_seed.c_str(), 1);
    for (const char* out : {"TRIVIA_SCREEN", "TRIVIA_SCREENS", "TRIVIA_SOUND_LOG"}) ::unsetenv(out);
    if (o.count_waits) ::setenv("TRIVIA_SCREENS", (root / "waits").c_str(), 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  run.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, run.pid, 0));
}

bool HasSanitizerReport(const std::string& text) {
  for (const char* mark : {"Sanitizer", "runtime error:", "==ERROR", "SUMMARY:"}) {
    if (text.find(mark) != std::string::npos) return true;
  }
  return false;
}

// The faults of a finished run, or empty.
std::string Check(const Options& o, Run& run, int status, bool timed_out) {
  std::string faults;
  const fs::path root = run.dir->path();
  const std::string err = ReadFile(root / "stderr.txt");
  if (timed_out) {
    faults += "no end within " + std::to_string(static_cast<int>(o.time_limit_s)) + " s; ";
  } else if (!WIFEXITED(status)) {
    faults += "killed by signal " + std::to_string(WTERMSIG(status)) + "; ";
  } else {
    const int code = WEXITSTATUS(status);
    const auto& codes = o.program->exit_codes;
    if (code != platform::kExitScriptUsedUp && std::find(codes.begin(), codes.end(), code) == codes.end()) {
      faults += "exit code " + std::to_string(code) + "; ";
    }
  }
  if (HasSanitizerReport(err)) faults += "a sanitizer report; ";
  for (const fs::path& dir : {run.fixture.program_disk, run.fixture.data_disk}) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      if (e.path().filename().string().front() == '.') faults += "left behind: " + e.path().string() + "; ";
    }
  }
  auto after = Contents(run.fixture.program_disk);
  auto before = run.program_disk_before;
  after.erase("datadisk");  // disksetup's to write
  before.erase("datadisk");
  if (after != before) faults += "the program disk changed; ";
  faults += DataDiskFaults(run.fixture.data_disk);
  return faults;
}

void Report(const Options& o, const Run& run, const std::string& faults) {
  const fs::path root = run.dir->path();
  std::string err = ReadFile(root / "stderr.txt");
  if (err.size() > 2000) err = err.substr(0, 2000) + "...";
  std::fprintf(stderr, "soak: %s run %d (replay: --seed %llu --first %d --runs 1): %s\n%s\n",
               o.program->name, run.index, static_cast<unsigned long long>(o.seed), run.index,
               faults.c_str(), err.c_str());
  if (!o.keep.empty()) {
    const fs::path to = o.keep / (std::string(o.program->name) + "-" + std::to_string(run.index));
    std::error_code ec;
    fs::create_directories(to, ec);
    fs::copy(root, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    WriteFile(to / "faults.txt", faults + "\n");
  }
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const std::string v = argv[++i];
    if (a == "--program") {
      for (const Program& p : Programs()) {
        if (v == p.name) o.program = &p;
      }
    } else if (a == "--runs") {
      o.runs = std::atoi(v.c_str());
    } else if (a == "--seed") {
      o.seed = std::strtoull(v.c_str(), nullptr, 10);
    } else if (a == "--first") {
      o.first = std::atoi(v.c_str());
    } else if (a == "--jobs") {
      o.jobs = std::max(1, std::atoi(v.c_str()));
    } else if (a == "--time-limit") {
      o.time_limit_s = std::atof(v.c_str());
    } else if (a == "--keep") {
      o.keep = v;
    } else if (a == "--count-waits") {
      o.count_waits = v == "1";
    } else {
      return false;
    }
  }
  return o.program && o.runs >= 0 && o.time_limit_s > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: soak --program trivia|catedit|disksetup [--runs N] [--seed S] [--first K]\n"
                 "            [--jobs J] [--time-limit SECONDS] [--keep DIR] [--count-waits 1]\n");
    return 2;
  }
  const auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.time_limit_s));
  std::vector<std::unique_ptr<Run>> running;
  int next = o.first;
  const int end = o.first + o.runs;
  std::size_t keys = 0, waits = 0;
  int failures = 0;
  std::map<int, int> codes;
  double longest_s = 0;
  const auto soak_start = Clock::now();
  while (next < end || !running.empty()) {
    while (next < end && static_cast<int>(running.size()) < o.jobs) {
      auto run = std::make_unique<Run>();
      run->index = next++;
      Start(o, *run);
      keys += run->keys;
      running.push_back(std::move(run));
    }
    // Sleeps in poll until a run ends or the earliest time bound passes.
    std::vector<pollfd> fds;
    auto earliest = Clock::time_point::max();
    for (const auto& r : running) {
      fds.push_back({r->pidfd, POLLIN, 0});
      earliest = std::min(earliest, r->started + limit);
    }
    const auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(earliest - Clock::now()).count();
    ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait_ms + 1, 0, 60000)));
    for (auto it = running.begin(); it != running.end();) {
      Run& r = **it;
      int status = 0;
      bool timed_out = false;
      pid_t done = ::waitpid(r.pid, &status, WNOHANG);
      if (done == 0 && Clock::now() >= r.started + limit) {
        ::kill(r.pid, SIGKILL);
        done = ::waitpid(r.pid, &status, 0);
        timed_out = true;
      }
      if (done != r.pid) {
        ++it;
        continue;
      }
      longest_s = std::max(longest_s, std::chrono::duration<double>(Clock::now() - r.started).count());
      ::close(r.pidfd);
      if (WIFEXITED(status)) ++codes[WEXITSTATUS(status)];
      if (o.count_waits) {
        std::error_code ec;
        for (auto e = fs::directory_iterator(r.dir->path() / "waits", ec); e != fs::directory_iterator(); ++e) ++waits;
      }
      const std::string faults = Check(o, r, status, timed_out);
      if (!faults.empty()) {
        ++failures;
        Report(o, r, faults);
      }
      it = running.erase(it);
    }
  }
  std::string code_text;
  for (const auto& [code, count] : codes) code_text += " " + std::to_string(code) + "x" + std::to_string(count);
  const std::string waits_text = o.count_waits ? ", " + std::to_string(waits) + " waits for input" : "";
  std::printf("%s: %d runs (seed %llu, from run %d), %zu keys scripted%s, %d failed; exit codes:%s; "
              "longest run %.2f s, all %.1f s\n",
              o.program->name, o.runs, static_cast<unsigned long long>(o.seed), o.first, keys,
              waits_text.c_str(), failures, code_text.c_str(), longest_s,
              std::chrono::duration<double>(Clock::now() - soak_start).count());
  return failures == 0 ? 0 : 1;
}
