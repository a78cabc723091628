/*
 * Hands the game's entry function, its help text and the command line to the platform layer, whose
 * result becomes the exit code.
 */
#include "game/trivia.h"
#include "platform/command_line.h"
#include "platform/program.h"

namespace {

// The text repeats values the code holds elsewhere, such as five players a side (kPlayersPerSide)
// and four categories (kBoardCategories), so a change there needs one here. The sample
// --answer-time=30 lies within the accepted 5 to 240 and makes a bonus point drop every 600 ms.
constexpr platform::ProgramHelp kHelp{
    "trivia",
    "Quimbaly Trivia, the game: one player or two teams of up to five, four\n"
    "categories, 20 turns. Start it with `quimbaly`, which runs it in its program\n"
    "disk and hands over to the editor catedit for \"2  Create Content\".\n"
    "\n"
    "Keys: digits choose in menus, Enter accepts a name, Esc goes back, Space calls\n"
    "the next question; Ctrl+C during a tune ends the game. Alt+Enter full screen,\n"
    "F10 whole-number or fit scaling, F11 4:3 or square pixels, F12 a screenshot\n"
    "(PNG). Closing the window ends it. Settings: --fullscreen, --scaling=fit,\n"
    "--deal, --answer-time=30 ... or ~/.config/quimbaly-trivia/settings.ini.\n"
    "\n"
    "Files: the working directory is the program disk (drive C): Trivia.exe, the\n"
    "pictures, the sample categories and datadisk (the data drive's letter). Drive L\n"
    "is $TRIVIA_DRIVE_L, else ~/.local/share/quimbaly-trivia/drive-l.\n"
    "Exit codes: 0 ended, 1 asks for the editor, N after \"Runtime error N\" (2 also\n"
    "for a command line it cannot use). More in trivia(6).\n",
    "quimbaly"};

}  // namespace

int main(int argc, char** argv) {
  return platform::RunProgram(platform::ProgramKind::Graphics, game::TriviaMain, kHelp, argc, argv);
}
