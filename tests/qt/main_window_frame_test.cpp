// The real window under a real reparenting window manager (twm) in Xvfb:
// the manager frames the window some time after it is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>

#include "child_process.h"
#include "event_wait.h"
#include "loopback_server.h"
#include "qt/main_window.h"
#include "qt/media_player.h"
#include "sys/event_loop.h"
#include "xvfb_display.h"

namespace velmora {
namespace {

using test::WaitUntil;

// Xvfb has only its built-in "fixed" font; twm's own configuration asks for
// fonts it cannot open, and twm then quits.
bool WriteTwmConfig(const QString& path, const char* frame) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(QByteArray("NoGrabServer\nTitleFont \"fixed\"\nResizeFont \"fixed\"\n"
                               "MenuFont \"fixed\"\nIconFont \"fixed\"\n"
                               "IconManagerFont \"fixed\"\n") +
                    frame) > 0;
}

TEST(MainWindowFrame, OuterSizeIsKeptOnceTheManagerHasFramedTheWindow) {
  test::XvfbDisplay display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  QTemporaryDir configs;
  ASSERT_TRUE(configs.isValid());
  qputenv("DISPLAY", QByteArray::fromStdString(display.name()));
  qputenv("QT_QPA_PLATFORM", "xcb");
  int argc = 1;
  char program[] = "main_window_qt_frame_test";
  char* argv[] = {program, nullptr};
  QApplication app(argc, argv);
  GstMediaPlayer player;  // opens nothing here

  const QSize outer(459, 326);
  const QSize smallestClient(448, 288);
  struct Case {
    const char* name;
    const char* frame;  // twm's settings for its frame
    bool clamped;       // the frame is too big for the controls to fit in 459 x 326
  } cases[] = {
      {"borders and title bar", "", false},
      {"title bar only", "BorderWidth 0\n", false},
      {"wide borders", "BorderWidth 40\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString config = configs.filePath(QString::fromUtf8(c.name));
    ASSERT_TRUE(WriteTwmConfig(config, c.frame));
    test::ChildProcess manager({"twm", "-display", display.name(), "-f", config.toStdString()});
    ASSERT_TRUE(manager.ready()) << "twm did not start";
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    // The update page is a closed port: the check gives up and the window stays.
    QtMainWindow window({Text("www.kuwo.cn"), Text(test::RefusedUrl("/velmora"))}, player);
    window.show();

    ASSERT_TRUE(WaitUntil([&] { return window.frameGeometry() != window.geometry(); }, 10000))
        << "twm did not frame the window";
    auto fitted = [&] {
      return c.clamped ? window.size() == smallestClient : window.frameGeometry().size() == outer;
    };
    EXPECT_TRUE(WaitUntil(fitted, 5000))
        << "client " << window.width() << "x" << window.height() << " in a frame of "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint((1024 - outer.width()) / 2, (768 - outer.height()) / 2));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
  }
}

}  // namespace
}  // namespace velmora
