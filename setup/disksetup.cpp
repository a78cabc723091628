#include "setup/disksetup.h"

#include <cstdio>
#include <string>

#include "content/datadisk.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/textscreen.h"

namespace setup {
namespace {

namespace colour = platform::text_colour;

constexpr int kNormalFg = colour::kWhite;
constexpr int kNormalBg = colour::kBlack;
constexpr int kHighlightFg = colour::kBlack;
constexpr int kHighlightBg = colour::kLightGrey;

constexpr int kDriveLineRow = 4;
constexpr int kOptionsRow = 9;
constexpr int kNoteRow = 11;
constexpr int kOptionWidth = 4;  // " A " and a blank between the options

constexpr std::string_view kDriveLineLead = "The current data disk location is drive ";
// Row 4 has room for this much of the drive line: the lead, the blanks around the line and the
// full stop take the rest of the 80 columns.
constexpr std::size_t kShownDriveLine = platform::kTextColumns - kDriveLineLead.size() - 3;
constexpr std::string_view kCutMark = "...";

void Normal() { platform::TextColours(kNormalFg, kNormalBg); }
void Highlighted() { platform::TextColours(kHighlightFg, kHighlightBg); }

void WriteRow(int row, std::string_view text) {
  platform::TextGotoXY(1, row);
  platform::TextWrite(text);
}

char DriveLetter(int choice) { return static_cast<char>('A' + choice - 1); }

void DrawOption(int choice, bool highlighted) {
  if (highlighted) {
    Highlighted();
  } else {
    Normal();
  }
  platform::TextGotoXY(1 + (choice - 1) * kOptionWidth, kOptionsRow);
  platform::TextWrite(std::string{' ', DriveLetter(choice), ' '});
  Normal();
}

// The drive line as row 4 shows it: whole when it fits, else its start and a cut mark, so the
// row never runs into the rows below.
std::string ShownDriveLine(const std::string& line) {
  if (line.size() <= kShownDriveLine) return line;
  return line.substr(0, kShownDriveLine - kCutMark.size()) + std::string(kCutMark);
}

void DrawSetupScreen(const std::string& drive_line, bool recognised) {
  platform::TextClear();
  Normal();
  WriteRow(1, "       Quimbaly Trivia Data Disk Setup       ");
  WriteRow(2, "---------------------------------------------");
  WriteRow(kDriveLineRow, kDriveLineLead);
  Highlighted();
  platform::TextWrite(" " + ShownDriveLine(drive_line) + " ");
  Normal();
  platform::TextWrite(".");
  WriteRow(6, "Use arrow keys to highlight data disk");
  WriteRow(7, "location, then press ENTER.");
  for (int choice = 1; choice <= kDrives; ++choice) DrawOption(choice, false);
  if (!recognised)
    WriteRow(kNoteRow, "The recorded drive is not one of A to D; the highlight starts on A.");
}

void ShowLastWords(std::string_view text) {
  Normal();
  platform::TextClear();
  platform::TextWrite(text);
  platform::TextNewLine();
  platform::TextNewLine();
}

}  // namespace

int StartingDriveChoice(std::string_view drive_line, bool& recognised) {
  recognised = false;
  if (drive_line.empty()) return 1;
  char first = drive_line[0];
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
  if (first < 'A' || first >= 'A' + kDrives) return 1;
  recognised = true;
  return first - 'A' + 1;
}

int MoveDriveChoice(int choice, std::uint8_t code) {
  if (code == platform::scan::kLeft) return choice == 1 ? kDrives : choice - 1;
  if (code == platform::scan::kRight) return choice == kDrives ? 1 : choice + 1;
  return choice;
}

int DiskSetupMain() {
  std::string drive_line;
  if (int rc = content::ReadDataDiskLine(drive_line); rc != platform::dos::kOk)
    platform::FatalFileError(rc);

  std::string error;
  if (!platform::OpenTextScreen(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  bool recognised = false;
  int choice = StartingDriveChoice(drive_line, recognised);
  DrawSetupScreen(drive_line, recognised);

  for (;;) {
    DrawOption(choice, true);
    const auto [extended, code] = platform::ReadKey();
    DrawOption(choice, false);
    if (!extended && code == platform::key::kCtrlC) {
      // The usual way out of a terminal program; nothing is written.
      ShowLastWords("Installation cancelled; datadisk not changed.");
      return 0;
    }
    // The code alone counts, so the letters K and M move the highlight as the arrows do.
    choice = MoveDriveChoice(choice, code);
    if (code == platform::key::kEnter) break;
  }

  if (drive_line.empty()) {
    drive_line = std::string(1, DriveLetter(choice));
  } else {
    drive_line[0] = DriveLetter(choice);
  }
  if (int rc = content::WriteDataDiskLine(drive_line); rc != platform::dos::kOk)
    platform::FatalFileError(rc);

  ShowLastWords("Installation Complete.");
  return 0;
}

}  // namespace setup
