#include "platform/program.h"
#include "setup/disksetup.h"

int main() { return platform::RunProgram(platform::ProgramKind::Text, setup::DiskSetupMain); }
