#pragma once
// The program's arguments in UTF-8, its name first: argv on Linux, the
// UTF-16 command line on Windows (command_arguments_linux.cpp, _win.cpp),
// so that Chinese file and folder names come through whole.

#include <string>
#include <vector>

namespace velmora {

std::vector<std::string> CommandArguments(int argc, char** argv);

}  // namespace velmora
