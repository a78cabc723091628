/*
 * Starts the drive chooser by handing its entry function, help text and the command line to the
 * platform's program runner as a text-mode program.
 */
#include "platform/command_line.h"
#include "platform/program.h"
#include "setup/disksetup.h"

namespace {

// These are fixed strings, so a change to kDrives, the keys or DiskSetupMain's return values must
// be repeated here by hand.
constexpr platform::ProgramHelp kHelp{
    "disksetup",
    "Quimbaly Trivia's setup: records which drive, A to D, holds the data disk.\n"
    "Start it with `quimbaly disksetup`, which runs it in the program disk.\n"
    "\n"
    "Keys (in the terminal): Left and Right move over the drives, Enter records the\n"
    "choice, Ctrl+C leaves without changing it.\n"
    "\n"
    "Files: the working directory is the program disk; its file datadisk holds the\n"
    "data drive's letter. Drive L is $TRIVIA_DRIVE_L, else\n"
    "~/.local/share/quimbaly-trivia/drive-l.\n"
    "Exit codes: 0 done or cancelled, 1 no terminal, N after \"Runtime error N\"\n"
    "(2 also for a command line it cannot use). More in disksetup(6).\n",
    "quimbaly disksetup"};

}  // namespace

int main(int argc, char** argv) {
  // DiskSetupMain is passed uncalled; what RunProgram returns becomes the exit status.
  return platform::RunProgram(platform::ProgramKind::Text, setup::DiskSetupMain, kHelp, argc, argv);
}
