#include "game/trivia.h"
#include "platform/program.h"

int main() { return platform::RunProgram(platform::ProgramKind::Graphics, game::TriviaMain); }
