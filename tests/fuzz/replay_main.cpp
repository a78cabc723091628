// The fuzz targets without libFuzzer (a compiler that lacks it): runs every input given, then
// seeded mutations of them, the same ones in the same order for the same seed, until N are done
// or S seconds have passed.
//
//   fuzz_<target> [--mutations N] [--seconds S] [--seed S] FILE_OR_FOLDER...
//
// When an input fails a check or a sanitizer stops the run, the input is written to failed-input
// in the starting folder, to add to the corpus once the fault is fixed.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The death callback lives in the sanitizers' runtime: only a sanitized build has it to link,
// whatever headers the compiler ships.
#if defined(__SANITIZE_ADDRESS__)
#define TRIVIA_HAVE_DEATH_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRIVIA_HAVE_DEATH_CALLBACK 1
#endif
#endif
#ifdef TRIVIA_HAVE_DEATH_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
namespace fs = std::filesystem;
using Input = std::vector<std::uint8_t>;

constexpr std::size_t kLargestMutation = 1 << 17;  // beyond every file the readers expect

// The input running now, for the handlers below, which may only make async-signal-safe calls.
const std::uint8_t* g_input = nullptr;
std::size_t g_input_size = 0;
std::string g_failed_path;

void SaveFailedInput() {
  const int fd = ::open(g_failed_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  for (std::size_t done = 0; done < g_input_size;) {
    const ssize_t n = ::write(fd, g_input + done, g_input_size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  static constexpr char kNote[] = "the failing input is in failed-input\n";
  (void)!::write(2, kNote, sizeof kNote - 1);
}

void OnFatalSignal(int signal) {
  SaveFailedInput();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void RunOne(const std::vector<std::uint8_t>& data) {
  g_input = data.data();
  g_input_size = data.size();
  LLVMFuzzerTestOneInput(data.data(), data.size());
}

Input ReadInput(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes the readers give a meaning to: line ends, the end-of-text mark, run counts, tags.
constexpr std::uint8_t kTelling[] = {0x00, 0x0D, 0x0A, 0x1A, 0xC0, 0xC1, 0xFF, 0x80, 0x7F,
                                     ' ',  '0',  '5',  '9',  '<',  '>',  'A',  ':'};

class Mutator {
 public:
  Mutator(std::uint32_t seed, const std::vector<Input>& pool) : rng_(seed), pool_(pool) {}

  Input Next() {
    Input data = pool_.empty() ? Input{} : pool_[Below(pool_.size())];
    const std::size_t steps = 1 + Below(4);
    for (std::size_t i = 0; i < steps; ++i) Step(data);
    if (data.size() > kLargestMutation) data.resize(kLargestMutation);
    return data;
  }

 private:
  std::size_t Below(std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }
  std::uint8_t AnyByte() { return static_cast<std::uint8_t>(Below(256)); }

  void Step(Input& data) {
    const std::size_t at = Below(data.size() + 1);
    switch (Below(8)) {
      case 0:  // flip a bit
        if (!data.empty()) data[Below(data.size())] ^= static_cast<std::uint8_t>(1u << Below(8));
        break;
      case 1:  // any byte
        if (!data.empty()) data[Below(data.size())] = AnyByte();
        break;
      case 2:  // a telling byte, put in or over
        if (!data.empty() && Below(2) == 0) {
          data[Below(data.size())] = kTelling[Below(std::size(kTelling))];
        } else {
          data.insert(data.begin() + static_cast<std::ptrdiff_t>(at),
                      kTelling[Below(std::size(kTelling))]);
        }
        break;
      case 3: {  // a few random bytes
        Input bytes(1 + Below(8));
        for (auto& b : bytes) b = AnyByte();
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
        break;
      }
      case 4: {  // a stretch taken out
        const std::size_t n =
            Below(std::min<std::size_t>(data.size() - std::min(at, data.size()), 64) + 1);
        data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 5: {  // a stretch repeated, many times at once now and then
        if (data.empty()) break;
        const std::size_t from = Below(data.size());
        const std::size_t n = 1 + Below(std::min<std::size_t>(data.size() - from, 32));
        const std::size_t times = Below(8) == 0 ? 1 + Below(2000) : 1;
        Input stretch;
        for (std::size_t t = 0; t < times && stretch.size() < kLargestMutation; ++t) {
          stretch.insert(stretch.end(), data.begin() + static_cast<std::ptrdiff_t>(from),
                         data.begin() + static_cast<std::ptrdiff_t>(from + n));
        }
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(std::min(at, data.size())),
                    stretch.begin(), stretch.end());
        break;
      }
      case 6: {  // the tail of another input
        if (pool_.empty()) break;
        const Input& other = pool_[Below(pool_.size())];
        data.resize(at);
        const std::size_t from = Below(other.size() + 1);
        data.insert(data.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
      }
      default:  // cut short
        data.resize(at);
        break;
    }
  }

  std::mt19937 rng_;
  const std::vector<Input>& pool_;
};

}  // namespace

int main(int argc, char** argv) {
  long mutations = 0;
  double seconds = 1e9;
  std::uint32_t seed = 1;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mutations" && i + 1 < argc) {
      mutations = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::strtod(argv[++i], nullptr);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (fs::is_directory(arg)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(arg)) {
        if (entry.is_regular_file()) files.push_back(fs::absolute(entry.path()));
      }
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (fs::is_regular_file(arg)) {
      inputs.push_back(fs::absolute(arg));
    } else {
      std::fprintf(stderr, "usage: %s [--mutations N] [--seconds S] [--seed S] FILE_OR_FOLDER...\n",
                   argv[0]);
      return 2;
    }
  }
  // The targets change the working directory; this path is fixed before they run.
  g_failed_path = fs::absolute("failed-input").string();
  for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, OnFatalSignal);
#ifdef TRIVIA_HAVE_DEATH_CALLBACK
  __sanitizer_set_death_callback(SaveFailedInput);
#endif

  std::vector<Input> pool;
  for (const fs::path& path : inputs) pool.push_back(ReadInput(path));
  for (std::size_t i = 0; i < pool.size(); ++i) {
    std::fprintf(stderr, "%s\n", inputs[i].c_str());
    RunOne(pool[i]);
  }
  Mutator mutator(seed, pool);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long done = 0;
  for (; done < mutations && (done % 64 != 0 || std::chrono::steady_clock::now() < end); ++done) {
    RunOne(mutator.Next());
  }
  std::fprintf(stderr, "%zu inputs and %ld mutations (seed %u) passed\n", inputs.size(), done,
               seed);
  return 0;
}
