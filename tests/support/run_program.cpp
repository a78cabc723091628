/*
 * Starts the built programs as child processes in a scratch folder and collects what they print
 * and how they end. RunScripted writes the key script and passes its path in the environment to
 * RunCommand, which forks, redirects the standard streams, drains both pipes and only then waits
 * for the child. The rest makes and reads the files such runs work on.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/png_io.h"

namespace testing_support {
namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() / ("trivia-test-" + std::to_string(rd()));
    // create_directory returns false when the folder already exists, so another number is drawn
    // and no two objects share a folder.
    if (fs::create_directory(path_)) break;
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Restore write bits so a test's read-only folders can be removed.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       it != fs::recursive_directory_iterator(); ++it) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void CopyProgramDisk(const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(TRIVIA_DISK_DIR)) {
    // Only regular files at the top level are copied; files already in the target under other
    // names stay there.
    if (entry.is_regular_file()) {
      fs::copy_file(entry.path(), to / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    }
  }
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps "\r\n" as written. The stream closes on return, so a program started
  // afterwards finds the whole text.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string FiveTypedQuestions(const std::string& prefix) {
  std::string keys;
  for (int i = 1; i <= 5; ++i)
    keys += prefix + std::to_string(i) + "<Enter>Right<Enter>W1<Enter>W2<Enter>W3<Enter>";
  return keys;
}

std::string FiveSavedQuestions(const std::string& prefix) {
  std::string file = " 5\r\n";
  for (int i = 1; i <= 5; ++i) {
    std::string q = prefix + std::to_string(i);
    // The saved question is padded with blanks to 90 characters: "Question 1" has 10, so 80 blanks
    // follow. A longer prefix would be cut.
    q.resize(90, ' ');
    file += q + "\r\nRight\r\nW1\r\nW2\r\nW3\r\n";
  }
  return file;
}

std::string ProgramPath(const std::string& program) {
  return std::string(TRIVIA_BIN_DIR) + "/" + program;
}

RunResult RunCommand(const std::vector<std::string>& argv, const fs::path& cwd,
                     const std::map<std::string, std::string>& env) {
  RunResult result;
  int err_pipe[2];
  int out_pipe[2];
  // When a pipe cannot be made, the result keeps its exit code of -1.
  if (::pipe(err_pipe) != 0) return result;
  if (::pipe(out_pipe) != 0) {
    ::close(err_pipe[0]);
    ::close(err_pipe[1]);
    return result;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(err_pipe[0]);
    ::close(out_pipe[0]);
    ::dup2(err_pipe[1], 2);
    ::dup2(out_pipe[1], 1);
    // Standard input is empty, so a program that reads it gets end of file and does not wait on
    // the terminal.
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, 0);
    // _exit ends the child without running the exit handlers or flushing the stdio buffers it
    // inherited from the test. 127 also reports a failed execv.
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const std::string var = std::string("TRIVIA_DRIVE_") + letter;
      ::setenv(var.c_str(),
               (cwd / (std::string("drive-") + static_cast<char>(letter - 'A' + 'a'))).c_str(), 1);
    }
    ::setenv("XDG_DATA_HOME", (cwd / "xdg").c_str(), 1);
    // A settings file of the developer's own never changes a test; a test writes its own here.
    ::setenv("XDG_CONFIG_HOME", (cwd / "config").c_str(), 1);
    // Set last and with overwriting on, so the caller's values win over the defaults above.
    for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
    // execv needs a null-terminated array of pointers. They point into argv, which outlives the
    // call. No PATH search is made, and a relative program path is resolved after the chdir.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(err_pipe[1]);
  ::close(out_pipe[1]);
  // Both at once: a program that fills one pipe while the other is read would wait for ever.
  pollfd fds[2] = {{err_pipe[0], POLLIN, 0}, {out_pipe[0], POLLIN, 0}};
  // Same order as fds: index 0 is stderr, index 1 stdout.
  std::string* texts[2] = {&result.stderr_text, &result.stdout_text};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a hang-up must also lead to a read, which returns 0 and
      // closes that pipe.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        texts[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll ignores entries with a negative descriptor, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus its number, as in a shell: SIGABRT, 6, becomes 134.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

RunResult RunScripted(const std::string& program, const fs::path& cwd, const std::string& keys,
                      const std::map<std::string, std::string>& env) {
  const fs::path script = cwd / ".keys";
  WriteFile(script, keys);
  std::map<std::string, std::string> all = env;
  // A TRIVIA_KEYS entry in env takes precedence over the script written here.
  all.emplace("TRIVIA_KEYS", script.string());
  return RunCommand({ProgramPath(program)}, cwd, all);
}

std::vector<std::uint8_t> ReadScreenPicture(const fs::path& png) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  // A picture of another size also comes back empty, so a non-empty result has 320 x 200 pixels.
  if (!platform::ReadIndexedPng(png.string(), w, h, pixels) || w != 320 || h != 200) return {};
  return pixels;
}

}  // namespace testing_support
