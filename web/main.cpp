// The three programs in one WebAssembly module. The page's launcher (web/page/page.js) runs one
// program at a time, each in a fresh instance of the module, as a PC ran one at a time.
#include <string_view>

#include "editor/catedit.h"
#include "game/trivia.h"
#include "platform/program.h"
#include "platform/video.h"
#include "setup/disksetup.h"

// Runs the program named "trivia", "catedit" or "disksetup" and returns its exit code; -1 for
// another name.
extern "C" int quimbaly_run(const char* program) {
  const std::string_view name = program ? program : "";
  using platform::ProgramKind;
  if (name == "trivia") return platform::RunProgram(ProgramKind::Graphics, game::TriviaMain);
  if (name == "catedit") return platform::RunProgram(ProgramKind::Graphics, editor::CateditMain);
  if (name == "disksetup") return platform::RunProgram(ProgramKind::Text, setup::DiskSetupMain);
  return -1;
}

// The page's screenshot button: the screen as the programs' PNG in /tmp/screenshot.png; 1 when
// written. The page calls it while the program waits, so it takes nothing from the page's side.
extern "C" int quimbaly_screenshot() { return platform::WriteScreenPng("/tmp/screenshot.png") ? 1 : 0; }
