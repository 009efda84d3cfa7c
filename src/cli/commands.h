#pragma once
// The two commands of velmora-cli. Addresses and saved files are reported on
// standard output, one line each; a failed input gets one line on standard
// error. Both return an exit status (command_line.h).

#include <string>
#include <vector>

#include "text/text.h"

namespace velmora {

// One audio address per resolved input, in input order.
int ResolveInputs(const std::vector<std::string>& inputs, const Text& serviceHost);

// Each resolved input's audio file into outputDir. With progress, a line
// per file is rewritten in place while it downloads (for a terminal).
int DownloadInputs(const std::vector<std::string>& inputs, const Text& serviceHost,
                   const std::string& outputDir, bool progress);

}  // namespace velmora
