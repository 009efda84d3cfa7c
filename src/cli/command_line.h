#pragma once
// What the command line asks for, read with CLI11: one definition of the
// command line for both platforms.

#include <string>
#include <vector>

namespace velmora {

// Exit statuses: every input resolved (or was downloaded), some of them,
// none of them, or the command line itself could not be used.
enum ExitStatus : int {
  kExitAllDone = 0,
  kExitSomeFailed = 1,
  kExitNoneDone = 2,
  kExitUsage = 64,
};

struct CommandLine {
  enum class Command { kResolve, kDownload, kHelp, kVersion, kUsageError };
  Command command = Command::kUsageError;
  std::vector<std::string> inputs;  // UTF-8, as given, in order
  std::string inputFile;            // -a; "-" for standard input
  std::string outputDir = ".";      // -o, download only
  std::string error;                // for kUsageError
};

// arguments holds the program's name first, as argv does, all in UTF-8.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The --help text, with the commands and the exit statuses.
std::string HelpText();

}  // namespace velmora
