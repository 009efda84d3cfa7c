// velmora-cli: song IDs or song-page links to audio addresses, or to files.

#include "cli/cli_run.h"
#include "cli/command_arguments.h"
#include "sys/system_globals.h"
#include "velmora_version.h"

int main(int argc, char** argv) {
  velmora::InitSystemGlobals();
  return velmora::RunCommandLine(velmora::CommandArguments(argc, argv),
                                 velmora::Text(VELMORA_SERVICE_HOST), VELMORA_VERSION_TEXT);
}
