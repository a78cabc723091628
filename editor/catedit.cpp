#include "editor/catedit.h"

#include "content/datadisk.h"
#include "editor/data_disk.h"
#include "editor/editor_frame.h"
#include "editor/editor_state.h"
#include "editor/main_menu.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "toolkit/display.h"
#include "toolkit/graphics.h"
#include "toolkit/pictures.h"
#include "toolkit/primitives.h"

namespace editor {
namespace {

constexpr const char* kEditorPictureFile = "edpics.img";

}  // namespace

EditorState& State() {
  static EditorState state;
  return state;
}

int CateditMain() {
  EditorState& state = State();
  state = EditorState{};
  // The printer is opened, or its command started, at the first listing: a printer that fails
  // is told of then, and one that is never used costs nothing.
  platform::OpenPrinter();
  state.exit_code = 1;

  // The picture is read before graphics start, so a missing bundle is reported on the terminal.
  toolkit::PictureBundle picture;
  if (int rc = toolkit::ReadPictureBundle(kEditorPictureFile, kPictureCount, picture);
      rc != platform::dos::kOk) {
    platform::FatalFileError(rc);
  }
  toolkit::StartDisplay(toolkit::DisplayUser::Editor);
  if (int rc = content::ReadDataDiskLine(state.data_drive); rc != platform::dos::kOk) {
    platform::FatalFileError(rc);
  }
  state.program_drive = std::string(1, platform::ProgramDriveLetter());
  DrawEditorFrame(picture);
  picture.images.clear();

  if (DataDiskPrompt()) MainMenuLoop();

  toolkit::ProgramDiskCheck(state.program_drive, state.data_drive);
  gfx::EndGraphics();
  platform::ClosePrinter();
  return state.exit_code;
}

}  // namespace editor
