#pragma once
// Runs this test program again as a child, for a setting its toolkit reads
// only at start (Qt's scale factor, Wine's screen DPI).

#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs this executable with --gtest_filter=filter and the variables in
// environment added to this process's own; its output goes where this
// process's goes. Returns its exit code, or -1 when it could not start or
// was still running after timeoutMs (it is then ended).
int RunSelf(const std::string& filter, const Environment& environment, int timeoutMs = 120000);

}  // namespace velmora::test
