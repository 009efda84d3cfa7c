#include "app/program_setup.h"

#include <cfloat>
#include <cstdlib>

#include "app/exit_cleanup.h"
#include "sys/event_loop.h"
#include "sys/system_globals.h"

namespace velmora {

void SetUpProgram() {
  // The progress arithmetic relies on floating point without traps: a zero
  // length gives an infinity, never a fault.
  _controlfp(_MCW_EM, _MCW_EM);
  std::atexit(ExitCleanup);
  InitSystemGlobals();
  // While a request works through its answer or a transfer or the player
  // waits, the window keeps handling messages as the message loop would: the
  // timer ticks and a second click can nest.
  InstallEventLoop(PlatformEventLoop());
}

}  // namespace velmora
