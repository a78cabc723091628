// Random-key soak of the three programs: many scripted runs, each on a fresh program disk and a
// data disk of sample categories, with a key script drawn at random from the keys the program's
// screens offer, phrases that lead deeper into it, and noise, with <wait N> and <ahead>. Each
// run must end within the time bound with 250 or one of the program's own exit codes, leave no
// sanitizer report and no temporary file, keep the program disk as it was, and leave a data
// disk whose list and files agree: every file readable by the game's own readers, every named
// slot with its category file, a disk name beside a list, and no problem `quiztool check` did
// not report before the run (it checks every run's disk after the run, each kind of starting
// disk once, the first time; a category name of blanks is counted, not failed: a rename takes it
// as typed).
//
// catedit's runs may have a data disk that fails (--disk): "tiny", a tmpfs of a few pages and
// inodes mounted for the run (in a mount namespace of the soak's own, so no mount outlives it),
// sized at random so that saves sometimes fit and sometimes do not; where mounting is not
// allowed, injected ENOSPC from a random step on stands in. "faulty", the file layer's injected
// faults (TRIVIA_FAULT) at random steps with random errors. "mixed", every other run on one of
// the two. Some of these runs start on a blank disk, which the script names first. A run on such
// a disk may end with "Runtime error N" where the editor ends so by design (naming a blank disk
// that has no room, reading a file whose open was made to fail), never on a failed save.
//
// The scripts are repeatable: run k of program p with seed s is always the same script, data
// disk and TRIVIA_SEED, so `soak --program p --seed s --disk d --first k --runs 1 --keep DIR`
// replays it.
//
//   soak --program trivia|catedit|disksetup [--runs N] [--seed S] [--first K] [--jobs J]
//        [--disk normal|tiny|faulty|mixed] [--time-limit SECONDS] [--stop-after SECONDS]
//        [--keep DIR] [--count-waits 1]
//
// Prints one line of figures; exit code 0 when every run passed, 1 otherwise, 2 for a bad
// command line. --stop-after starts no run after that many seconds: the figures then count the
// runs made. Failed runs are described on stderr and, with --keep, copied into DIR.
// --count-waits has every run picture its waits for input (TRIVIA_SCREENS) and counts them: how
// far the runs get, at the cost of a picture a key.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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
#include <set>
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
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
  }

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

  // Something no screen asks for: any printable character, a character beyond ASCII (of the PC
  // set or not), any key code or scan code.
  std::string Noise() {
    switch (Below(5)) {
      case 0: {
        char c = static_cast<char>(' ' + Below(95));
        return c == '<' ? "<lt>" : std::string(1, c);
      }
      case 1: return "<code " + std::to_string(Below(256)) + ">";
      case 2: return "<ext " + std::to_string(Below(256)) + ">";
      case 3:
        return Pick<std::string>(
            {"\u00e9", "\u00f1", "\u00c7", "\u00fc", "\u00bf", "\u2554", "\u20ac", "\u0142"});
      default:
        return Pick<std::string>({"<PgUp>", "<PgDn>", "<F4>", "<F9>", "<F10>", "<gt>", "<Tab>"});
    }
  }

  // Now and then a wait for the countdowns to run, or a key typed ahead.
  std::string Timing() {
    std::string t;
    if (Chance(8))
      t += "<wait " + std::to_string(Pick<int>({10, 250, 1000, 4000, 20000, 90000})) + ">";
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
  // The opening of most scripts (blank: the data disk has no list yet), and the pieces that follow.
  std::function<std::string(ScriptMaker&, bool blank)> opening;
  std::function<std::string(ScriptMaker&)> piece;
};

std::string TriviaPiece(ScriptMaker& m) {
  static const std::vector<std::pair<int, std::string>> keys = {
      {12, " "},          {10, "1"},       {3, "2"},    {1, "3"},     {7, "4"},       {2, "5"},
      {2, "6"},           {1, "7"},        {1, "8"},    {1, "9"},     {4, "<Enter>"}, {1, "<Esc>"},
      {1, "<Backspace>"}, {1, "<Ctrl+C>"}, {4, "word"}, {14, "turn"}, {3, "noise"}};
  const std::string& k = m.Weighted(keys);
  if (k == "word") return m.Word(12);
  if (k == "noise") return m.Noise();
  if (k == "turn")
    return m.Chance(75) ? " 1" + std::to_string(1 + m.Below(4)) : " 2";  // spin, play or pass
  return k;
}

std::string TriviaOpening(ScriptMaker& m, bool) {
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
      {8, "digit"},  {1, "7"},        {1, "8"},       {3, "<Esc>"},       {6, "<Enter>"},
      {8, "word"},   {8, "question"}, {3, "create"},  {3, "save"},        {1, "print"},
      {2, "change"}, {1, "delete"},   {1, "rename"},  {2, "<Tab>"},       {1, "<Shift+Tab>"},
      {2, "<Up>"},   {2, "<Down>"},   {2, "<Left>"},  {2, "<Right>"},     {1, "<Home>"},
      {1, "<End>"},  {1, "<Ins>"},    {1, "<Del>"},   {2, "<Backspace>"}, {1, "<F1>"},
      {2, "<F2>"},   {2, "<F3>"},     {1, "<Alt+S>"}, {1, "<Ctrl+Home>"}, {1, "<Ctrl+End>"},
      {1, " "},      {1, "<Close>"},  {3, "noise"}};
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

std::string CateditOpening(ScriptMaker& m, bool blank) {
  if (!blank && m.Chance(10)) return "";
  std::string s = "<Enter>";               // the disk in the data drive
  if (blank) s += m.Word(10) + "<Enter>";  // its name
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
      {20, "<Left>"}, {20, "<Right>"}, {1, "<Enter>"}, {1, "<Ctrl+C>"}, {4, "K"},
      {4, "M"},       {4, "<Up>"},     {4, "<Down>"},  {8, "noise"}};
  const std::string& k = m.Weighted(keys);
  return k == "noise" ? m.Noise() : k;
}

const std::vector<Program>& Programs() {
  static const std::vector<Program> programs = {
      {"trivia", {0, 1}, TriviaOpening, TriviaPiece},
      {"catedit", {0, 1}, CateditOpening, CateditPiece},
      {"disksetup", {0}, [](ScriptMaker&, bool) { return std::string(); }, DiskSetupPiece},
  };
  return programs;
}

std::string MakeScript(const Program& program, ScriptMaker& m, bool blank) {
  std::string s = program.opening(m, blank);
  const int pieces = m.Chance(20) ? 1 + m.Below(20) : 20 + m.Below(400);
  for (int i = 0; i < pieces; ++i) s += m.Timing() + program.piece(m);
  return s;
}

// ---- The disks ----

struct Fixture {
  fs::path program_disk;  // a copy of the built one, datadisk naming drive A
  fs::path data_disk;     // drive A: four of the sample categories, two slots free; or blank
};

Fixture MakeFixture(const fs::path& root, bool blank) {
  Fixture f{root / "program", root / "data-a"};
  testing_support::CopyProgramDisk(f.program_disk);
  WriteFile(f.program_disk / "datadisk", "A\r\n");
  fs::create_directories(f.data_disk);
  if (blank) return f;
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

enum class DiskMode { kNormal, kTiny, kFaulty, kMixed };
enum class DiskKind { kNormal, kTiny, kFaulty };

// How the data disk of a run behaves.
struct DiskPlan {
  DiskKind kind = DiskKind::kNormal;
  bool blank = false;  // no list yet: the script names the disk first
  // Tiny: the room on the tmpfs beyond what the starting files take.
  int extra_pages = 0;
  int extra_inodes = 0;
  std::string mount_options;  // tiny, when mounted
  // TRIVIA_FAULT for the program: a faulty disk's plan, or a full disk's where no tmpfs could
  // be mounted.
  std::string faults;
  bool mounted = false;
  // Opens are made to fail: reading a file may end the run with "Runtime error N".
  bool failing_opens = false;

  std::string Describe() const {
    std::string text = kind == DiskKind::kNormal   ? "a normal data disk"
                       : kind == DiskKind::kFaulty ? "a faulty data disk"
                       : mounted ? "a tiny data disk (tmpfs " + mount_options + ")"
                                 : "a tiny data disk (no tmpfs: injected full disk)";
    if (blank) text += ", blank at the start";
    if (!faults.empty()) text += ", TRIVIA_FAULT=" + faults;
    return text;
  }
};

// One to three steps of the file layer made to fail, each with one of the errors a disk gives.
std::string RandomFaults(ScriptMaker& m) {
  static const std::vector<std::pair<int, std::string>> kinds = {
      {6, "create"}, {6, "write"}, {5, "flush"}, {6, "rename"}, {2, "open"}};
  static const std::vector<std::string> errors = {"ENOSPC", "ENOSPC", "ENOSPC", "EIO",
                                                  "EDQUOT", "EACCES", "EROFS",  "EFBIG"};
  std::string plan;
  const int faults = m.Chance(70) ? 1 : m.Chance(80) ? 2 : 3;
  for (int i = 0; i < faults; ++i) {
    const std::string& kind = m.Weighted(kinds);
    // A save takes a few creates, writes, flushes and renames (a printer a create and writes);
    // a run opens files many times, from its start on.
    const int nth = kind == "open" ? 1 + m.Below(120) : 1 + m.Below(m.Pick<int>({2, 4, 8, 16}));
    plan += (plan.empty() ? "" : ",") + kind + ":" + std::to_string(nth) + ":" + m.Pick(errors);
  }
  return plan;
}

// A disk that fills at some step and stays full: from then on every new file fails for want of
// an inode, or every flush of one for want of room.
std::string FullDiskFaults(ScriptMaker& m) {
  const std::string kind = m.Chance(50) ? "create" : "flush";
  const int from = 1 + m.Below(8);
  constexpr int kSteps = 40;
  std::string plan;
  for (int n = from; n < from + kSteps; ++n) {
    plan += (plan.empty() ? "" : ",") + kind + ":" + std::to_string(n) + ":ENOSPC";
  }
  return plan;
}

DiskPlan DrawDiskPlan(DiskMode mode, int index, ScriptMaker& m) {
  DiskPlan d;
  switch (mode) {
    case DiskMode::kNormal: return d;
    case DiskMode::kTiny: d.kind = DiskKind::kTiny; break;
    case DiskMode::kFaulty: d.kind = DiskKind::kFaulty; break;
    case DiskMode::kMixed:
      if (index % 2 == 0) return d;
      d.kind = m.Chance(50) ? DiskKind::kTiny : DiskKind::kFaulty;
      break;
  }
  d.blank = m.Chance(20);
  // Mostly room for a save or two at most, now and then plenty; inodes likewise.
  d.extra_pages = m.Pick<int>({0, 0, 1, 1, 2, 2, 3, 4, 6, 8, 16, 256});
  d.extra_inodes = m.Pick<int>({0, 1, 1, 2, 2, 3, 4, 8, 1000});
  d.faults = d.kind == DiskKind::kTiny ? FullDiskFaults(m) : RandomFaults(m);
  return d;
}

// A mount namespace of the soak's own, private: the tmpfs it mounts are seen by its runs alone
// and go with the namespace when the soak and its runs end, in whatever way. False when the soak
// may not have one; then it mounts nothing.
bool OwnMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void Unmount(const fs::path& folder, DiskPlan& plan) {
  if (!plan.mounted) return;
  if (::umount2(folder.c_str(), 0) != 0) ::umount2(folder.c_str(), MNT_DETACH);
  plan.mounted = false;
}

// Moves the data disk's starting files onto a tmpfs mounted in its place, with room for just
// them and the plan's extra pages and inodes. False when no tmpfs could be mounted.
bool MountTiny(const fs::path& data_disk, DiskPlan& plan) {
  const auto files = Contents(data_disk);
  const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  std::uint64_t pages = 0;
  for (const auto& [name, bytes] : files) pages += (bytes.size() + page - 1) / page;
  // The folder itself takes an inode; a size of 0 would mean no limit.
  const std::uint64_t size =
      std::max<std::uint64_t>(1, pages + static_cast<std::uint64_t>(plan.extra_pages)) * page;
  const std::uint64_t inodes = 1 + files.size() + static_cast<std::uint64_t>(plan.extra_inodes);
  plan.mount_options =
      "size=" + std::to_string(size) + ",nr_inodes=" + std::to_string(inodes) + ",mode=0755";
  for (const auto& [name, bytes] : files) fs::remove(data_disk / name);
  if (::mount("tmpfs", data_disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              plan.mount_options.c_str()) != 0) {
    for (const auto& [name, bytes] : files) WriteFile(data_disk / name, bytes);
    return false;
  }
  plan.mounted = true;
  for (const auto& [name, bytes] : files) WriteFile(data_disk / name, bytes);
  if (Contents(data_disk) != files) {
    Unmount(data_disk, plan);
    std::fprintf(stderr, "soak: the starting files do not fit a tmpfs of %s\n",
                 plan.mount_options.c_str());
    std::exit(1);
  }
  return true;
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool HasFile(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (SameName(e.path().filename().string(), name)) return true;
  }
  return false;
}

// Every file of the data disk read as the game and the editor read them, and the list and the
// files in agreement: a disk name beside the list, a category file for every slot it names.
// What fails, or empty.
std::string DataDiskFaults(const fs::path& data_disk) {
  ::setenv("TRIVIA_DRIVE_A", data_disk.c_str(), 1);
  std::string faults;
  try {
    content::CategoryList list;
    if (HasFile(data_disk, std::string(content::kCategoryListFile))) {
      if (!HasFile(data_disk, std::string(content::kDiskNameFile))) {
        faults += "a list without DISKNAME.TRV; ";
      }
      if (!content::ReadGameCategoryList("A", list))
        faults += "the game cannot open CATEGORY.TRV; ";
      for (std::size_t s = 0; s < list.names.size(); ++s) {
        const std::string file = content::CategoryFileName("", static_cast<char>('1' + s));
        if (!list.names[s].empty() && !HasFile(data_disk, file)) {
          faults += "the list names slot " + std::to_string(s + 1) + " \"" + list.names[s] +
                    "\" but " + file + " is missing; ";
        }
      }
      std::string disk_name;
      if (content::ReadCategoryList("A", list, disk_name) != 0)
        faults += "the editor cannot read CATEGORY.TRV; ";
    }
    // Category files of free slots too: a deleted category's file stays on the disk.
    for (char slot = '1'; slot <= '6'; ++slot) {
      const std::string name = content::CategoryFileName("A", slot);
      if (!HasFile(data_disk, name.substr(2))) continue;
      content::CategoryRecord category;
      content::ReadCategoryFile(name, category);
    }
  } catch (const platform::ExitRequest& e) {
    faults += "a reader ends the program with " + std::to_string(e.code) + "; ";
  }
  return faults;
}

// quiztool's words for a category name of blanks in the list.
constexpr std::string_view kNameOfBlanks =
    "the name holds only blanks; the game offers the slot under a name that cannot be seen";

// The problems a `quiztool check` report names, each with the heading it stands under; a slot's
// heading goes by slot and file rather than name, so a renamed category keeps its problems.
std::multiset<std::string> ReportedProblems(const std::string& report) {
  std::multiset<std::string> problems;
  std::string heading;
  std::size_t at = 0;
  while (at < report.size()) {
    std::size_t end = report.find('\n', at);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(at, end - at);
    at = end + 1;
    if (line.starts_with("  ")) {
      problems.insert(heading + " " + line.substr(2));
      continue;
    }
    heading = line;
    if (const std::size_t file = line.rfind(" (");
        line.starts_with("slot ") && file != std::string::npos) {
      heading = line.substr(0, 6) + line.substr(file);  // "slot N (CatN.trv):"
    }
  }
  return problems;
}

// ---- Runs ----

// A run is three processes in turn: quiztool's check of the data disk, the program, the check
// again.
enum class Phase { kCheckBefore, kProgram, kCheckAfter };

struct Run {
  int index = 0;
  std::string script;
  std::size_t keys = 0;
  std::unique_ptr<testing_support::ScratchDir> dir;
  Fixture fixture;
  DiskPlan disk;
  std::string trivia_seed;
  std::map<std::string, std::string> program_disk_before;
  std::map<std::string, std::string> start_files;  // of the data disk
  Phase phase = Phase::kCheckBefore;
  pid_t pid = -1;
  int pidfd = -1;
  Clock::time_point started;
  int status = 0;  // the program's
  bool timed_out = false;
  std::string faults;  // found on the way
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
  DiskMode disk = DiskMode::kNormal;
  std::string disk_text = "normal";
  double stop_after_s = 0;  // no run starts after this long (0: all runs)
  bool can_mount = false;   // the soak has a mount namespace of its own
};

struct Figures {
  int runs = 0;
  std::size_t keys = 0, waits = 0;
  int failures = 0;
  std::map<int, int> codes;
  double longest_s = 0;
  int normal = 0, tiny = 0, tiny_mounted = 0, faulty = 0, blank = 0, runtime_errors = 0;
  // Runs on a tiny or faulty disk where a change of the list went in place, and where a new
  // file of the data disk was given up (a save or rename that failed).
  int landed = 0, given_up = 0;
  int blank_names = 0;  // runs that left a category name of blanks, as the script typed it
  // quiztool's report of each starting data disk, by its files: a run on a disk already
  // checked takes the report from here rather than running quiztool again.
  std::map<std::map<std::string, std::string>, std::string> reports_before;
};

std::uint64_t RunSeed(const Options& o, int index) {
  // Different programs and runs get unrelated streams from one seed.
  std::seed_seq seq{static_cast<std::uint32_t>(o.seed), static_cast<std::uint32_t>(o.seed >> 32),
                    static_cast<std::uint32_t>(index),
                    static_cast<std::uint32_t>(std::strlen(o.program->name)),
                    static_cast<std::uint32_t>(o.program->name[0])};
  std::uint32_t out[2];
  seq.generate(out, out + 2);
  return (static_cast<std::uint64_t>(out[0]) << 32) | out[1];
}

// Forks a child of the run, its stdin and stdout from and to /dev/null, stderr to a file in the
// run's folder; in_child sets it up further and executes.
void StartChild(Run& run, const std::string& stderr_name, const std::function<void()>& in_child) {
  run.started = Clock::now();
  run.pid = ::fork();
  if (run.pid == 0) {
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    const int err =
        ::open((run.dir->path() / stderr_name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    in_child();
    ::_exit(127);
  }
  run.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, run.pid, 0));
}

// `quiztool check` of the data disk, its report to a file of the run's folder.
void StartCheck(Run& run, const std::string& name) {
  StartChild(run, name + "-stderr.txt", [&] {
    const int out =
        ::open((run.dir->path() / (name + ".txt")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    if (::chdir(run.dir->path().c_str()) != 0) ::_exit(127);
    const std::string quiztool = testing_support::ProgramPath("quiztool");
    ::execl(quiztool.c_str(), quiztool.c_str(), "check", "--disk", run.fixture.data_disk.c_str(),
            static_cast<char*>(nullptr));
  });
}

void StartProgram(const Options& o, Run& run) {
  const fs::path root = run.dir->path();
  const std::string program = testing_support::ProgramPath(o.program->name);
  StartChild(run, "stderr.txt", [&] {
    if (::chdir(run.fixture.program_disk.c_str()) != 0) ::_exit(127);
    for (char l = 'B'; l <= 'Z'; ++l) {
      const std::string var = std::string("TRIVIA_DRIVE_") + l;
      ::setenv(var.c_str(),
               (root / (std::string("drive-") + static_cast<char>(l - 'A' + 'a'))).c_str(), 1);
    }
    ::setenv("TRIVIA_DRIVE_A", run.fixture.data_disk.c_str(), 1);
    ::unsetenv("TRIVIA_PROGRAM_DRIVE");
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    ::setenv("TRIVIA_PRINTER", (root / "printer.txt").c_str(), 1);
    ::setenv("TRIVIA_KEYS", (root / "keys").c_str(), 1);
    ::setenv("TRIVIA_SEED", run.trivia_seed.c_str(), 1);
    ::setenv("TRIVIA_FILE_TRACE", (root / "files.txt").c_str(), 1);
    for (const char* out :
         {"TRIVIA_SCREEN", "TRIVIA_SCREENS", "TRIVIA_SOUND_LOG", "TRIVIA_FAULT"}) {
      ::unsetenv(out);
    }
    if (o.count_waits) ::setenv("TRIVIA_SCREENS", (root / "waits").c_str(), 1);
    if (!run.disk.faults.empty() && !run.disk.mounted) {
      ::setenv("TRIVIA_FAULT", run.disk.faults.c_str(), 1);
    }
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  });
}

// Makes the run's script and disks and starts its check of the data disk, or the program when
// a disk just like it was checked already.
void Start(const Options& o, Run& run, Figures& figures) {
  ScriptMaker maker(RunSeed(o, run.index));
  // The disk from a stream of its own, so a run on a normal disk has the script it always had.
  ScriptMaker disk_maker(RunSeed(o, run.index) ^ 0x9e3779b97f4a7c15ULL);
  run.disk = DrawDiskPlan(o.disk, run.index, disk_maker);
  run.script = MakeScript(*o.program, maker, run.disk.blank);
  std::string error;
  const auto parsed = platform::ParseKeyScript(run.script, error);
  if (!parsed) {
    std::fprintf(stderr, "soak: run %d made a script it cannot parse: %s\n", run.index,
                 error.c_str());
    std::exit(1);
  }
  run.keys = parsed->size();
  run.dir = std::make_unique<testing_support::ScratchDir>();
  run.fixture = MakeFixture(run.dir->path(), run.disk.blank);
  run.program_disk_before = Contents(run.fixture.program_disk);
  if (run.disk.kind == DiskKind::kTiny && o.can_mount) MountTiny(run.fixture.data_disk, run.disk);
  if (run.disk.kind == DiskKind::kTiny && !run.disk.mounted) run.disk.mount_options.clear();
  if (run.disk.mounted) run.disk.faults.clear();
  run.disk.failing_opens = run.disk.faults.find("open:") != std::string::npos;
  const fs::path root = run.dir->path();
  WriteFile(root / "keys", run.script);
  WriteFile(root / "disk.txt", run.disk.Describe() + "\n");
  run.trivia_seed = std::to_string(maker.Below(1 << 30));
  if (o.count_waits) fs::create_directories(root / "waits");
  figures.keys += run.keys;
  switch (run.disk.kind) {
    case DiskKind::kNormal: ++figures.normal; break;
    case DiskKind::kTiny:
      ++figures.tiny;
      figures.tiny_mounted += run.disk.mounted ? 1 : 0;
      break;
    case DiskKind::kFaulty: ++figures.faulty; break;
  }
  if (run.disk.blank) ++figures.blank;
  ++figures.runs;
  run.start_files = Contents(run.fixture.data_disk);
  if (const auto known = figures.reports_before.find(run.start_files);
      known != figures.reports_before.end()) {
    WriteFile(root / "check-before.txt", known->second);
    run.phase = Phase::kProgram;
    StartProgram(o, run);
    return;
  }
  run.phase = Phase::kCheckBefore;
  StartCheck(run, "check-before");
}

bool HasSanitizerReport(const std::string& text) {
  for (const char* mark : {"Sanitizer", "runtime error:", "==ERROR", "SUMMARY:"}) {
    if (text.find(mark) != std::string::npos) return true;
  }
  return false;
}

// The faults of a `quiztool check` that ended, or empty.
std::string CheckToolFaults(const Run& run, const std::string& name, int status, bool timed_out) {
  const std::string err = ReadFile(run.dir->path() / (name + "-stderr.txt"));
  std::string faults;
  if (timed_out) {
    faults += "quiztool check (" + name + ") did not end; ";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    faults += "quiztool check (" + name + ") failed: " + err + "; ";
  }
  if (HasSanitizerReport(err)) faults += "a sanitizer report from quiztool check (" + name + "); ";
  return faults;
}

// The faults of a finished run, or empty.
std::string Check(const Options& o, Run& run, Figures& figures) {
  std::string faults = run.faults;
  const fs::path root = run.dir->path();
  const std::string err = ReadFile(root / "stderr.txt");
  const int status = run.status;
  if (run.timed_out) {
    faults += "no end within " + std::to_string(static_cast<int>(o.time_limit_s)) + " s; ";
  } else if (!WIFEXITED(status)) {
    faults += "killed by signal " + std::to_string(WTERMSIG(status)) + "; ";
  } else {
    const int code = WEXITSTATUS(status);
    const auto& codes = o.program->exit_codes;
    // A file error ends the editor where reading a file fails, and where a blank disk cannot be
    // named (it then stays blank); a save or a rename that fails never ends it.
    const bool unnamed =
        run.disk.blank && !HasFile(run.fixture.data_disk, std::string(content::kCategoryListFile));
    const bool may_end = run.disk.failing_opens || unnamed;
    if (code != platform::kExitScriptUsedUp &&
        std::find(codes.begin(), codes.end(), code) == codes.end()) {
      if (may_end && err.find("Runtime error " + std::to_string(code) + ":") != std::string::npos) {
        ++figures.runtime_errors;
      } else {
        faults += "exit code " + std::to_string(code) + "; ";
      }
    }
  }
  if (HasSanitizerReport(err)) faults += "a sanitizer report; ";
  for (const fs::path& dir : {run.fixture.program_disk, run.fixture.data_disk}) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      if (e.path().filename().string().front() == '.')
        faults += "left behind: " + e.path().string() + "; ";
    }
  }
  auto after = Contents(run.fixture.program_disk);
  auto before = run.program_disk_before;
  after.erase("datadisk");  // disksetup's to write
  before.erase("datadisk");
  if (after != before) faults += "the program disk changed; ";
  faults += DataDiskFaults(run.fixture.data_disk);
  const auto problems_before = ReportedProblems(ReadFile(root / "check-before.txt"));
  const auto problems_after = ReportedProblems(ReadFile(root / "check-after.txt"));
  std::vector<std::string> new_problems;
  std::set_difference(problems_after.begin(), problems_after.end(), problems_before.begin(),
                      problems_before.end(), std::back_inserter(new_problems));
  for (const std::string& p : new_problems) {
    // A rename takes a name of blanks as typed, and the script types some; quiztool warns of
    // such a name, which the game offers as a category. The user's to choose, so it is counted.
    if (p.starts_with(std::string(content::kCategoryListFile) + ": ") &&
        p.ends_with(kNameOfBlanks)) {
      ++figures.blank_names;
      continue;
    }
    faults += "quiztool check finds a new problem: " + p + "; ";
  }
  return faults;
}

void Report(const Options& o, const Run& run, const std::string& faults) {
  const fs::path root = run.dir->path();
  std::string err = ReadFile(root / "stderr.txt");
  if (err.size() > 2000) err = err.substr(0, 2000) + "...";
  std::fprintf(
      stderr, "soak: %s run %d on %s (replay: --seed %llu --disk %s --first %d --runs 1): %s\n%s\n",
      o.program->name, run.index, run.disk.Describe().c_str(),
      static_cast<unsigned long long>(o.seed), o.disk_text.c_str(), run.index, faults.c_str(),
      err.c_str());
  if (!o.keep.empty()) {
    const fs::path to = o.keep / (std::string(o.program->name) + "-" + std::to_string(run.index));
    std::error_code ec;
    fs::create_directories(to, ec);
    fs::copy(root, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    WriteFile(to / "faults.txt", faults + "\n");
  }
}

// From the file layer's trace of a run: whether a new list went in place on the data disk, and
// whether a new file there was given up.
void CountSaves(const Run& run, Figures& figures) {
  const std::string trace = ReadFile(run.dir->path() / "files.txt");
  const std::string data = run.fixture.data_disk.string() + "/";
  const std::string list = "rename " + data + std::string(content::kCategoryListFile) + "\n";
  figures.landed += trace.find(list) != std::string::npos ? 1 : 0;
  figures.given_up += trace.find("remove " + data + ".") != std::string::npos ? 1 : 0;
}

// Takes the run to its next phase when its process has ended; true when the run is over.
bool Advance(const Options& o, Run& run, int status, bool timed_out, Figures& figures) {
  ::close(run.pidfd);
  switch (run.phase) {
    case Phase::kCheckBefore:
      run.faults += CheckToolFaults(run, "check-before", status, timed_out);
      if (run.faults.empty()) {
        figures.reports_before[run.start_files] = ReadFile(run.dir->path() / "check-before.txt");
      }
      run.phase = Phase::kProgram;
      StartProgram(o, run);
      return false;
    case Phase::kProgram:
      figures.longest_s = std::max(
          figures.longest_s, std::chrono::duration<double>(Clock::now() - run.started).count());
      run.status = status;
      run.timed_out = timed_out;
      if (WIFEXITED(status)) ++figures.codes[WEXITSTATUS(status)];
      if (run.disk.kind != DiskKind::kNormal) CountSaves(run, figures);
      if (o.count_waits) {
        std::error_code ec;
        for (auto e = fs::directory_iterator(run.dir->path() / "waits", ec);
             e != fs::directory_iterator(); ++e) {
          ++figures.waits;
        }
      }
      run.phase = Phase::kCheckAfter;
      StartCheck(run, "check-after");
      return false;
    case Phase::kCheckAfter: break;
  }
  run.faults += CheckToolFaults(run, "check-after", status, timed_out);
  const std::string faults = Check(o, run, figures);
  if (!faults.empty()) {
    ++figures.failures;
    Report(o, run, faults);
  }
  Unmount(run.fixture.data_disk, run.disk);
  return true;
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
    } else if (a == "--stop-after") {
      o.stop_after_s = std::atof(v.c_str());
    } else if (a == "--count-waits") {
      o.count_waits = v == "1";
    } else if (a == "--disk") {
      static const std::map<std::string, DiskMode> modes = {{"normal", DiskMode::kNormal},
                                                            {"tiny", DiskMode::kTiny},
                                                            {"faulty", DiskMode::kFaulty},
                                                            {"mixed", DiskMode::kMixed}};
      const auto mode = modes.find(v);
      if (mode == modes.end()) return false;
      o.disk = mode->second;
      o.disk_text = v;
    } else {
      return false;
    }
  }
  // Only the editor writes the data disk.
  const bool disk_ok =
      o.disk == DiskMode::kNormal || (o.program && std::strcmp(o.program->name, "catedit") == 0);
  return o.program && o.runs >= 0 && o.time_limit_s > 0 && disk_ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(
        stderr,
        "usage: soak --program trivia|catedit|disksetup [--runs N] [--seed S] [--first K]\n"
        "            [--jobs J] [--disk normal|tiny|faulty|mixed] [--time-limit SECONDS]\n"
        "            [--stop-after SECONDS] [--keep DIR] [--count-waits 1]\n"
        "--disk other than normal is for catedit.\n");
    return 2;
  }
  if (o.disk == DiskMode::kTiny || o.disk == DiskMode::kMixed) {
    o.can_mount = OwnMountNamespace();
    if (!o.can_mount)
      std::fprintf(stderr,
                   "soak: no tmpfs can be mounted here; tiny disks are injected full disks\n");
  }
  const auto limit =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.time_limit_s));
  std::vector<std::unique_ptr<Run>> running;
  int next = o.first;
  Figures figures;
  const auto soak_start = Clock::now();
  const auto stop = o.stop_after_s > 0
                        ? soak_start + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(o.stop_after_s))
                        : Clock::time_point::max();
  int end = o.first + o.runs;
  while (next < end || !running.empty()) {
    if (Clock::now() >= stop) end = std::min(end, next);
    while (next < end && static_cast<int>(running.size()) < o.jobs) {
      auto run = std::make_unique<Run>();
      run->index = next++;
      Start(o, *run, figures);
      running.push_back(std::move(run));
    }
    // Sleeps in poll until a process ends or the earliest time bound passes.
    std::vector<pollfd> fds;
    auto earliest = Clock::time_point::max();
    for (const auto& r : running) {
      fds.push_back({r->pidfd, POLLIN, 0});
      earliest = std::min(earliest, r->started + limit);
    }
    const auto wait_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(earliest - Clock::now()).count();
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
      if (done != r.pid || !Advance(o, r, status, timed_out, figures)) {
        ++it;
        continue;
      }
      it = running.erase(it);
    }
  }
  std::string code_text;
  for (const auto& [code, count] : figures.codes) {
    code_text += " " + std::to_string(code) + "x" + std::to_string(count);
  }
  const std::string waits_text =
      o.count_waits ? ", " + std::to_string(figures.waits) + " waits for input" : "";
  std::string disk_text;
  if (o.disk != DiskMode::kNormal) {
    disk_text = "; data disks: " + std::to_string(figures.normal) + " normal, " +
                std::to_string(figures.tiny) + " tiny (" + std::to_string(figures.tiny_mounted) +
                " on a tmpfs), " + std::to_string(figures.faulty) + " faulty, " +
                std::to_string(figures.blank) + " of these blank at the start; on these " +
                std::to_string(figures.landed) + " runs saved a list, " +
                std::to_string(figures.given_up) + " gave up a new file; " +
                std::to_string(figures.runtime_errors) +
                " runs ended on a runtime error where allowed";
  }
  if (figures.blank_names > 0) {
    disk_text += "; " + std::to_string(figures.blank_names) + " runs renamed a category to blanks";
  }
  std::printf(
      "%s: %d runs (seed %llu, from run %d), %zu keys scripted%s, %d failed; exit codes:%s; "
      "longest run %.2f s, all %.1f s%s\n",
      o.program->name, figures.runs, static_cast<unsigned long long>(o.seed), o.first, figures.keys,
      waits_text.c_str(), figures.failures, code_text.c_str(), figures.longest_s,
      std::chrono::duration<double>(Clock::now() - soak_start).count(), disk_text.c_str());
  return figures.failures == 0 ? 0 : 1;
}
