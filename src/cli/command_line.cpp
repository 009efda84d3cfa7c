/*
 * Turns velmora-cli's arguments into a CommandLine using CLI11. A Parser holds the CLI11 app and
 * the variables its options fill; HelpText formats that app's help. ParseCommandLine parses with
 * it, then applies the rules the parser does not express: which command was named, that -o goes
 * with download only, and that some input is given. Failures come back as text in line.error, not
 * as exceptions.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

namespace velmora {

namespace {

const char kDescription[] =
    "Resolves song IDs or song-page links to direct audio addresses, or downloads them.\n";

const char kFooter[] =
    "Commands:\n"
    "  resolve INPUT...        print one audio address per resolved input, in input order\n"
    "  download INPUT... [-o DIR]\n"
    "                          save each song's audio file in DIR (default: the current\n"
    "                          folder); a rerun resumes a partial file and skips a\n"
    "                          complete one\n"
    "\n"
    "An input that fails gets one line on standard error: the input and the reason.\n"
    "\n"
    "Exit status:\n"
    "  0   every input resolved (downloaded)\n"
    "  1   some inputs failed\n"
    "  2   every input failed\n"
    "  64  the command line could not be used (unknown option or command, no input,\n"
    "      unreadable -a file)\n";

// The parser and the values it fills.
struct Parser {
  CLI::App app{kDescription, "velmora-cli"};
  bool version = false;
  std::string inputFile, outputDir, command;
  std::vector<std::string> inputs;
  // Kept so that ParseCommandLine can tell whether -o appeared at all, even with an empty value.
  CLI::Option* outputOption = nullptr;

  Parser() {
    app.set_help_flag("-h,--help", "Show this help and exit.");
    app.add_flag("--version", version, "Show the version and exit.");
    app.add_option("-a", inputFile,
                   "Read inputs from FILE, one a line, after those on the command\n"
                   "line; '-' reads standard input. Blank lines and lines\n"
                   "starting with '#' are skipped.")
        ->type_name("<FILE>");
    outputOption = app.add_option("-o", outputDir, "Download into DIR (created when missing).")
                       ->type_name("<DIR>");
    // COMMAND and INPUT are positionals, filled in the order they are added: the first free
    // argument becomes command, and the rest go to inputs.
    app.add_option("COMMAND", command, "resolve or download")->type_name("");
    app.add_option("INPUT", inputs, "Song IDs or song-page links.")->type_name("");
    app.footer(kFooter);
  }
};

}  // namespace

// Uses a fresh Parser, so the help text never depends on an earlier parse.
std::string HelpText() { return Parser().app.help(); }

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  Parser parser;
  CommandLine line;
  // CLI11 takes the arguments after the program's name, last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  // After reversing, the program's name is last. For example, {"velmora-cli", "resolve", "123"}
  // becomes {"123", "resolve"}.
  if (!reversed.empty()) reversed.pop_back();
  try {
    parser.app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    line.command = CommandLine::Command::kHelp;
    return line;
  } catch (const CLI::ParseError& error) {
    line.error = error.what();
    return line;
  }
  // --version wins over any command or input once parsing succeeds.
  if (parser.version) {
    line.command = CommandLine::Command::kVersion;
    return line;
  }
  // Tests that -o was given at all, not its value.
  bool outputGiven = parser.outputOption->count() > 0;
  if (parser.command == "resolve" && !outputGiven) {
    line.command = CommandLine::Command::kResolve;
  } else if (parser.command == "download") {
    line.command = CommandLine::Command::kDownload;
    // outputDir stays empty when -o is absent.
    if (outputGiven) line.outputDir = parser.outputDir;
  } else {
    // Covers resolve with -o, no command, and any other word in the command's place.
    line.error = parser.command == "resolve" ? "-o applies to download only"
                 : parser.command.empty()    ? "no command: resolve or download"
                                             : "unknown command: " + parser.command;
    return line;
  }
  line.inputs = parser.inputs;
  line.inputFile = parser.inputFile;
  // Only the presence of -a is checked here; RunCommandLine reads the file later and reports an
  // empty one itself.
  if (line.inputs.empty() && line.inputFile.empty()) {
    line.command = CommandLine::Command::kUsageError;
    line.error = "no input: give song IDs or links, or -a FILE";
  }
  return line;
}

}  // namespace velmora
