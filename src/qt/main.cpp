// Velmora: paste a song ID or song-page link, get the direct audio address.

#include <QApplication>

#include "app/program_setup.h"
#include "qt/main_window.h"
#include "qt/media_player.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  velmora::SetUpProgram();
  velmora::GstMediaPlayer player;
  velmora::QtMainWindow window(
      {velmora::Text(VELMORA_SERVICE_HOST), velmora::Text(VELMORA_UPDATE_URL)}, player);
  window.show();
  app.exec();
  return 0;
}
