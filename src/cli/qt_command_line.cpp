/*
 * Parses the command line into a CommandLine with Qt's QCommandLineParser, and renders the help
 * text from the same description of options and arguments. Both functions build a fresh parser and
 * Options and run Describe on them, so the help text and the parsing agree. Help is checked first,
 * then version, then the first positional argument as the command, with the rest taken as inputs.
 * The -o option is accepted only with download, and a command with neither inputs nor an -a file
 * becomes a usage error.
 */
#include "cli/qt_command_line.h"

#include <QCommandLineParser>
#include <QStringList>

namespace velmora {

namespace {

const char kDescription[] =
    "Resolves song IDs or song-page links to direct audio addresses, or downloads them.\n"
    "\n"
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
    "      unreadable -a file)";

// isSet and value find options by their names. Each function keeps its own Options beside the
// parser it described.
struct Options {
  QCommandLineOption help{{"h", "help"}, "Show this help and exit."};
  QCommandLineOption version{"version", "Show the version and exit."};
  QCommandLineOption batchFile{
      "a",
      "Read inputs from FILE, one a line, after those on the command line; '-' reads standard "
      "input. Blank lines and lines starting with '#' are skipped.",
      "FILE"};
  QCommandLineOption outputDir{"o", "Download into DIR (created when missing).", "DIR"};
};

void Describe(QCommandLineParser& parser, const Options& options) {
  parser.setApplicationDescription(kDescription);
  parser.addOptions({options.help, options.version, options.batchFile, options.outputDir});
  parser.addPositionalArgument("command", "resolve or download", "resolve|download");
  parser.addPositionalArgument("inputs", "Song IDs or song-page links.", "INPUT...");
}

}  // namespace

std::string HelpText() {
  QCommandLineParser parser;
  Options options;
  Describe(parser, options);
  return parser.helpText().toStdString();
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  QCommandLineParser parser;
  Options options;
  Describe(parser, options);
  QStringList args;
  for (const std::string& argument : arguments) args << QString::fromStdString(argument);

  CommandLine line;
  // On a parse failure, such as an unknown option, the command keeps its default kUsageError and
  // error holds Qt's message.
  if (!parser.parse(args)) {
    line.error = parser.errorText().toStdString();
    return line;
  }
  // Help wins over version and over any command, so "resolve --help" shows help even without
  // inputs.
  if (parser.isSet(options.help)) {
    line.command = CommandLine::Command::kHelp;
    return line;
  }
  if (parser.isSet(options.version)) {
    line.command = CommandLine::Command::kVersion;
    return line;
  }
  QStringList positional = parser.positionalArguments();
  // takeFirst removes the command, so positional now holds only the inputs.
  QString command = positional.isEmpty() ? QString() : positional.takeFirst();
  // "resolve" with -o falls to the else branch, which gives it its own message rather than
  // "unknown command".
  if (command == "resolve" && !parser.isSet(options.outputDir)) {
    line.command = CommandLine::Command::kResolve;
  } else if (command == "download") {
    line.command = CommandLine::Command::kDownload;
    if (parser.isSet(options.outputDir))
      line.outputDir = parser.value(options.outputDir).toStdString();
  } else {
    line.error = command == "resolve" ? "-o applies to download only"
                 : command.isEmpty()  ? "no command: resolve or download"
                                      : "unknown command: " + command.toStdString();
    return line;
  }
  for (const QString& input : positional) line.inputs.push_back(input.toStdString());
  if (parser.isSet(options.batchFile))
    line.inputFile = parser.value(options.batchFile).toStdString();
  // The -a file is not read here; naming it is enough to pass this check.
  if (line.inputs.empty() && line.inputFile.empty()) {
    line.command = CommandLine::Command::kUsageError;
    line.error = "no input: give song IDs or links, or -a FILE";
  }
  return line;
}

}  // namespace velmora
