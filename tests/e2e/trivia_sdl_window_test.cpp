// The game `trivia` in the window backend, as a real process under SDL's offscreen video
// driver: it shows its title board, and SIGINT (which SDL turns into a quit request, as for
// closing the window) ends it with code 0.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "tests/support/run_program.h"

namespace {

using testing_support::ScratchDir;

// TRIVIA_READY_FILE names the write end of a pipe: the test wakes when the first drawn frame
// has been presented, without polling or sleeping.
TEST(SdlProgram, TriviaShowsItsFirstFrameAndEndsOnInterrupt) {
  ScratchDir dir;
  testing_support::CopyProgramDisk(dir.path());
  testing_support::WriteFile(dir / "datadisk", "A\r\n");
  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  const std::string program = testing_support::ProgramPath("trivia");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(ready[1], 3);  // the copy is inherited; the originals close on exec
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const std::string var = std::string("TRIVIA_DRIVE_") + letter;
      const std::string folder = std::string("drive-") + static_cast<char>(letter - 'A' + 'a');
      ::setenv(var.c_str(), (dir.path() / folder).c_str(), 1);
    }
    ::setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
    ::unsetenv("TRIVIA_KEYS");
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);  // no GL libraries: see sdl_backend_test
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);  // the real audio path, into a file
    ::setenv("SDL_DISKAUDIOFILE", (dir.path() / "audio.raw").c_str(), 1);
    ::setenv("TRIVIA_READY_FILE", "/dev/fd/3", 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  pollfd p{ready[0], POLLIN, 0};
  const int polled = ::poll(&p, 1, 60000);  // ends at the first frame, or when the program dies
  char text[64] = {};
  const ssize_t n = polled > 0 ? ::read(ready[0], text, sizeof text - 1) : -1;
  ::close(ready[0]);
  EXPECT_GT(n, 0) << "no frame was shown";
  ::kill(pid, n > 0 ? SIGINT : SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "audio.raw"));
}


}  // namespace
