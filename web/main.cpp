// The three programs in one WebAssembly module. The page's launcher (web/page/page.js) runs one
// program at a time, each in a fresh instance of the module, as a PC ran one at a time.
#include <string>
#include <string_view>
#include <vector>

#include "content/datadisk.h"
#include "editor/catedit.h"
#include "game/trivia.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/settings.h"
#include "platform/video.h"
#include "setup/disksetup.h"
#include "tools/quiztool/commands.h"

namespace {

// The launcher's last step of laying out the program disk, once the page has put the shipped
// files in place: drive A is the data disk until disksetup chooses another. Done inside the run,
// as writing a file may wait for the browser's storage. Not synced: the first screen comes first,
// and the page stores the file before the program's first wait.
void LayOutProgramDisk() {
  const platform::UnsyncedWrites unsynced;
  std::string line;
  if (content::ReadDataDiskLine(line) == platform::dos::kFileNotFound) {
    (void)content::WriteDataDiskLine("A");
  }
}

}  // namespace

// Runs the program named "trivia", "catedit" or "disksetup" and returns its exit code; -1 for
// another name.
extern "C" int quimbaly_run(const char* program) {
  const std::string_view name = program ? program : "";
  LayOutProgramDisk();
  using platform::ProgramKind;
  if (name == "trivia") return platform::RunProgram(ProgramKind::Graphics, game::TriviaMain);
  if (name == "catedit") return platform::RunProgram(ProgramKind::Graphics, editor::CateditMain);
  if (name == "disksetup") return platform::RunProgram(ProgramKind::Text, setup::DiskSetupMain);
  return -1;
}

// What the page asks about the drives, answered by the programs' own rules rather than copies of
// them in the page.

// The folder of a drive letter in the instance's file system, as the programs map it; "" when
// the letter names no drive. The page's download and upload of a drive's files use it.
extern "C" const char* quimbaly_drive_folder(int letter) {
  static std::string folder;
  folder = platform::DriveFolder(static_cast<char>(letter)).string();
  return folder.c_str();
}

// The drive letter of the data disk that datadisk names, as disksetup reads it: A to D, and A
// when the file names none of them.
extern "C" int quimbaly_data_drive() {
  std::string line;
  if (content::ReadDataDiskLine(line) != platform::dos::kOk) line.clear();
  bool recognised = false;
  return 'A' + setup::StartingDriveChoice(line, recognised) - 1;
}

// The launcher's rule, which tools/launcher/quimbaly keeps natively: the game's exit code 1 asks
// for the editor and the editor's for the game; any other code, or disksetup's, ends the run
// (""): 0 as asked, others as a failure, such as graphics that could not start.
extern "C" const char* quimbaly_next_program(const char* program, int exit_code) {
  const std::string_view name = program ? program : "";
  if (exit_code != 1) return "";
  if (name == "trivia") return "catedit";
  if (name == "catedit") return "trivia";
  return "";
}

// The page's upload: the file staged at `staged` goes on the drive under the uploaded name, as
// platform::PutFileOnDrive says; 1 when it is there, 0 when refused (the staged file is gone).
extern "C" int quimbaly_put_file(int letter, const char* name, const char* staged) {
  if (!name || !staged) return 0;
  return platform::PutFileOnDrive(static_cast<char>(letter), name, staged) == platform::dos::kOk;
}

// The page's screenshot button: the screen as the programs' PNG in /tmp/screenshot.png; 1 when
// written. The page calls it while the program waits, so it takes nothing from the page's side.
extern "C" int quimbaly_screenshot() {
  return platform::WriteScreenPng("/tmp/screenshot.png") ? 1 : 0;
}

// A quiztool command line, its arguments one a line ("import\n/tmp/sheet.csv\n--slot\n1..."),
// run as the command-line tool runs it; returns its exit code. Its messages go to the module's
// standard output and error, which the page shows. The page runs it in an instance of its own,
// as a second process: a save's flush waits for the browser's storage, and a running program's
// instance is in the middle of its own wait.
extern "C" int quimbaly_quiztool(const char* lines) {
  std::vector<std::string> args;
  std::string_view rest = lines ? lines : "";
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    args.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return quiztool::RunQuiztool(args);
}

// Where the programs read their settings file: the page writes its settings panel's choices
// there before a program starts.
extern "C" const char* quimbaly_settings_path() {
  static std::string path;
  path = platform::SettingsFilePath();
  return path.c_str();
}
