// Velmora's start-up up to the shown window, then exit: the measured side.

#include <QApplication>
#include <QSignalBlocker>

#include "app/program_setup.h"
#include "qt/main_window.h"
#include "qt/media_player.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  velmora::SetUpProgram();
  velmora::GstMediaPlayer player;
  velmora::QtMainWindow window({velmora::Text("www.kuwo.cn"), velmora::Text()}, player);
  // The update check runs once the window is up, so it is not start-up;
  // blocking the created signal leaves it out.
  QSignalBlocker noUpdateCheck(&window);
  window.show();
  QApplication::processEvents();
  return 0;
}
