#pragma once
// velmora-cli from its command line to its exit status.

#include <string>
#include <vector>

#include "text/text.h"

namespace velmora {

// arguments holds the program's name first, as argv does, in UTF-8. Needs
// the system globals.
int RunCommandLine(const std::vector<std::string>& arguments, const Text& serviceHost,
                   const std::string& version);

}  // namespace velmora
