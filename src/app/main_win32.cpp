// Velmora: paste a song ID or song-page link, get the direct audio address.

#include <windows.h>

#include <cfloat>
#include <cstdlib>

#include "app/exit_cleanup.h"
#include "app/media_player_mci.h"
#include "app/mci_send_string.h"
#include "app/main_window_win32.h"
#include "sys/event_loop.h"
#include "sys/system_globals.h"

int main() {
  // The progress arithmetic relies on floating point without traps: a zero
  // length gives an infinity, never a fault.
  _controlfp(_MCW_EM, _MCW_EM);
  std::atexit(velmora::ExitCleanup);
  velmora::InitSystemGlobals();
  // While a request works through its answer or a transfer or the player
  // waits, the window keeps handling messages as the message loop would: the
  // timer ticks and a second click can nest.
  velmora::InstallEventLoop(velmora::PlatformEventLoop());

  velmora::MciMediaPlayer player(velmora::ProgramMciSendString());
  velmora::Win32MainWindow window(
      {velmora::Text(VELMORA_SERVICE_HOST), velmora::Text(VELMORA_UPDATE_URL)}, player);
  if (!window.Create()) return 1;
  velmora::RunMessageLoop();
  return 0;
}
