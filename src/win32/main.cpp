// Velmora: paste a song ID or song-page link, get the direct audio address.

#include <windows.h>

#include "app/program_setup.h"
#include "win32/main_window.h"
#include "win32/mci_send_string.h"
#include "win32/media_player.h"

int main() {
  velmora::SetUpProgram();
  velmora::MciMediaPlayer player(velmora::ProgramMciSendString());
  velmora::Win32MainWindow window(
      {velmora::Text(VELMORA_SERVICE_HOST), velmora::Text(VELMORA_UPDATE_URL)}, player);
  if (!window.Create()) return 1;
  velmora::RunMessageLoop();
  return 0;
}
