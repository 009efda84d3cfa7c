/*
 * On Linux, argv is copied as it stands, its name first.
 */
#include "cli/command_arguments.h"

namespace velmora {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace velmora
