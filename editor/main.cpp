#include "editor/catedit.h"
#include "platform/program.h"

int main() { return platform::RunProgram(platform::ProgramKind::Graphics, editor::CateditMain); }
