/*
 * Starts `catedit`: the platform layer gets the editor's main function, the help text and the
 * command line, and what it returns becomes the exit code of the process.
 */
#include "editor/catedit.h"
#include "platform/command_line.h"
#include "platform/program.h"

namespace {

// The keys and exit codes are written out by hand here, so a change to them elsewhere needs one in
// this text too. Codes 0 and 1 are those the main menu sets: 0 for "8", 1 for "7" or Esc.
constexpr platform::ProgramHelp kHelp{
    "catedit",
    "Quimbaly Trivia's content editor: write categories of 5 to 50 questions onto\n"
    "a data disk. Start it with `quimbaly catedit`, or from the game's\n"
    "\"2  Create Content\".\n"
    "\n"
    "Keys: digits choose in menus, Esc goes back. Question editor: F1 its keys, F2\n"
    "review mode, F3 or Alt+S the disk menu (1 save, 2 print), Ins insert mode, Tab\n"
    "and Shift+Tab the next and the field before, Ctrl+Home and Ctrl+End the\n"
    "question and the last answer, Esc leaves without saving. Alt+Enter full\n"
    "screen, F10 fit scaling, F11 4:3 or square pixels, F12 a screenshot (PNG).\n"
    "\n"
    "Files: the working directory is the program disk (drive C, with Trivia.exe and\n"
    "datadisk, the data drive's letter). Drive L is $TRIVIA_DRIVE_L, else\n"
    "~/.local/share/quimbaly-trivia/drive-l; listings go to --printer, else to\n"
    "~/.local/share/quimbaly-trivia/printouts.\n"
    "Exit codes: 0 ended, 1 asks for the game, N after \"Runtime error N\" (2 also for\n"
    "a command line it cannot use). More in catedit(6).\n",
    "quimbaly catedit"};

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram(platform::ProgramKind::Graphics, editor::CateditMain, kHelp, argc,
                              argv);
}
