// quiztool: categories of the data disk to and from spreadsheets, checked, listed and printed
// from the command line. See commands.h for the commands.
#include <string>
#include <vector>

#include "tools/quiztool/commands.h"

int main(int argc, char** argv) {
  return quiztool::RunQuiztool(std::vector<std::string>(argv + 1, argv + argc));
}
