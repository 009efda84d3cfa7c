// velmora-cli: song IDs or song-page links to audio addresses, or to files.

#include <QCoreApplication>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "sys/system_globals.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the parser takes the program's name from it
  QCoreApplication::setApplicationName("velmora-cli");
  velmora::InitSystemGlobals();
  return velmora::RunCommandLine(std::vector<std::string>(argv, argv + argc),
                                 velmora::Text(VELMORA_SERVICE_HOST), VELMORA_VERSION);
}
