// Velmora's start-up on Windows, as win32/main.cpp makes it, up to the shown
// window (shown_win32.h); then it reports to startup_bench_win32 and ends.

#include <windows.h>

#include "app/program_setup.h"
#include "shown_win32.h"
#include "win32/main_window.h"
#include "win32/mci_send_string.h"
#include "win32/media_player.h"

int main() {
  velmora::SetUpProgram();
  velmora::MciMediaPlayer player(velmora::ProgramMciSendString());
  velmora::Win32MainWindow window({velmora::Text("www.kuwo.cn"), velmora::Text()}, player);
  if (!window.Create()) return 1;
  // The created event starts the update check once the window is up, so it
  // is no part of start-up: it stays unhandled.
  if (!velmora::bench::PumpUntilShown(window.handle(), window.kCreatedMessage)) return 1;
  velmora::bench::ReportShownAndExit();
}
