#pragma once
// Runs a program of the build to its end, as a user's shell would: its
// arguments in UTF-8 (UTF-16 on Windows' command line), standard input fed
// from a string, standard output and error caught on pipes.

#include <string>
#include <vector>

namespace velmora::test {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not end within the bound
  std::string out, err;
};

// Ends the program when it outlives boundMs. Proxy variables of the
// environment are not passed on (Linux).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input, int boundMs);

}  // namespace velmora::test
