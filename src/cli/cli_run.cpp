/*
 * Runs velmora-cli from its arguments to an exit status. Help, version and usage errors are
 * answered at once. Otherwise the inputs from the command line and from an -a file are joined in
 * that order and handed to the resolve or download command, whose result is returned.
 */
#include "cli/cli_run.h"

#include <fstream>
#include <iostream>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console_output.h"
#include "cli/input_list.h"
#include "text/path_text.h"

namespace velmora {

namespace {

// Reports on standard error with a pointer to --help and returns kExitUsage, 64 in the help text.
int UsageError(const std::string& error) {
  WriteError("velmora-cli: " + error + "\nTry 'velmora-cli --help'.\n");
  return kExitUsage;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, const Text& serviceHost,
                   const std::string& version) {
  CommandLine line = ParseCommandLine(arguments);
  switch (line.command) {
    case CommandLine::Command::kHelp:
      WriteOutput(HelpText());
      return kExitAllDone;
    case CommandLine::Command::kVersion:
      WriteOutput("velmora-cli " + version + '\n');
      return kExitAllDone;
    case CommandLine::Command::kUsageError:
      return UsageError(line.error);
    case CommandLine::Command::kResolve:
    case CommandLine::Command::kDownload:
      break;
  }

  std::vector<std::string> inputs = line.inputs;
  if (!line.inputFile.empty()) {
    std::ifstream file;
    if (line.inputFile != "-") file.open(PathFromUtf8(line.inputFile), std::ios::binary);
    // With "-" the list is read from standard input, and the unopened file is never used.
    std::istream& in = line.inputFile == "-" ? std::cin : file;
    if (!in) return UsageError("cannot read " + line.inputFile);
    for (std::string& input : ReadInputList(in)) inputs.push_back(std::move(input));
  }
  // ParseCommandLine has already refused a line with no inputs and no -a, so empty inputs here
  // mean the -a source held no input lines.
  if (inputs.empty()) return UsageError("no input in " + line.inputFile);

  if (line.command == CommandLine::Command::kResolve) return ResolveInputs(inputs, serviceHost);
  return DownloadInputs(inputs, serviceHost, line.outputDir, OutputIsConsole());
}

}  // namespace velmora
