#include "app/program_setup.h"

#include <cstdlib>

#include "app/exit_cleanup.h"
#include "sys/event_loop.h"
#include "sys/system_globals.h"

namespace velmora {

void SetUpProgram() {
  // Floating point runs without traps here by default, which the progress
  // arithmetic relies on: a zero length gives an infinity, never a fault.
  std::atexit(ExitCleanup);
  InitSystemGlobals();
  // While a request works through its answer or a transfer or the player
  // waits, the window keeps handling events: the timer ticks and a second
  // click can nest.
  InstallEventLoop(PlatformEventLoop());
}

}  // namespace velmora
