// The Qt window's own: what the shared window suite (tests/app) leaves to
// each toolkit, the parse click, the browser buttons through the desktop's
// opener, and the update notice that ends the program.

#include "qt/main_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "../app/decoded_hint.h"
#include "loopback_server.h"
#include "png_image.h"
#include "qt/message_box.h"
#include "recording_opener.h"
#include "window_fixture.h"

namespace velmora {
namespace {

using test::LoopbackServer;
using test::RecordingOpener;

using QtMainWindowTest = test::QtWindowTest;

// What the shared table leaves to each toolkit: the picture's pixels, the
// slider's ticks, the hint's wrapping and the timer.
TEST_F(QtMainWindowTest, PictureSliderHintAndTimerAreSetUp) {
  auto window = Open();
  auto* picture = Find<QLabel>(*window, "图片框1");
  ASSERT_FALSE(picture->pixmap().isNull());
  // The pixels built in are the picture's, as its decoder reads them (the
  // pixmap holds them premultiplied).
  RgbaImage decoded = test::DecodedHintPicture();
  QImage want(decoded.pixels.data(), decoded.width, decoded.height, QImage::Format_RGBA8888);
  QImage::Format shown = QImage::Format_ARGB32_Premultiplied;
  EXPECT_EQ(picture->pixmap().toImage().convertToFormat(shown), want.convertToFormat(shown));

  auto* slider = Find<QSlider>(*window, "滑块条1");
  EXPECT_EQ(slider->orientation(), Qt::Horizontal);
  EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(slider->tickInterval(), 1);
  EXPECT_TRUE(Find<QLabel>(*window, "标签3")->wordWrap());

  auto* timer = window->findChild<QTimer*>(QStringLiteral("时钟1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);
}

TEST_F(QtMainWindowTest, ParseClickPutsTheAudioAddressIntoTheOutputBox) {
  LoopbackServer service(LoopbackServer::Reply(
      R"({"code":200,"msg":"success","data":{"url":"http://127.0.0.1/x.mp3"}})"));
  std::string host = service.Host();
  auto window = Open(Text(host));
  Find<QLineEdit>(*window, "编辑框1")->setText(QStringLiteral("215257"));

  // The request lets pending events run: this one runs inside the click.
  bool ranDuringClick = false;
  QTimer::singleShot(0, window.get(), [&] { ranDuringClick = true; });
  QTest::mouseClick(Find<QPushButton>(*window, "按钮1"), Qt::LeftButton);

  EXPECT_EQ(Find<QLineEdit>(*window, "编辑框2")->text(), QStringLiteral("http://127.0.0.1/x.mp3"));
  EXPECT_TRUE(ranDuringClick);
  ASSERT_EQ(service.RequestCount(), 1);
  EXPECT_EQ(
      service.Requests()[0].raw,
      "GET /api/v1/www/music/playUrl?mid=215257&type=dabai HTTP/1.1\r\n"
      "Host: " +
          host +
          "\r\n"
          "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
          "Accept: text/html, application/xhtml+xml, */*\r\n"
          "Accept-Encoding: identity\r\n"
          "Accept-Language: zh-cn\r\n"
          "Cache-Control: no-cache\r\n"
          "\r\n");
  EXPECT_TRUE(QtMessageBox::TakeRecorded().empty());
}

TEST_F(QtMainWindowTest, BrowserButtonsHandWebAddressesToTheOpener) {
  RecordingOpener opener;
  auto window = Open(Text("www.kuwo.cn"));
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  output->setText(QStringLiteral("http://x/歌?a%20b"));
  QTest::mouseClick(Find<QPushButton>(*window, "按钮3"), Qt::LeftButton);
  auto opened = opener.Opened(1);
  // Anything but a web address opens nothing and tells the user so.
  for (const QString& text :
       {QString(), QStringLiteral(" http://x/"), QStringLiteral("http://x/a b"),
        QStringLiteral("file:///etc/passwd"), QStringLiteral("x.mp3")}) {
    SCOPED_TRACE(text.toStdString());
    output->setText(text);
    QTest::mouseClick(Find<QPushButton>(*window, "按钮3"), Qt::LeftButton);
    auto shown = QtMessageBox::TakeRecorded();
    EXPECT_EQ(shown.size(), 1u);
    if (shown.empty()) continue;
    EXPECT_EQ(shown[0].text, QStringLiteral("没有可打开的网址"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("信息："));
  }
  QTest::mouseClick(Find<QPushButton>(*window, "按钮4"), Qt::LeftButton);
  opened = opener.Opened(2);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "http://x/\xE6\xAD\x8C?a%20b");
  EXPECT_EQ(opened[1], "https://www.kuwo.cn");
}

TEST_F(QtMainWindowTest, PublishedNewVersionEndsTheProgramAfterTheNotice) {
  RecordingOpener opener;
  EXPECT_EXIT(
      {
        std::string page =
            "<td><span>\xE6\x96\x87\xE4\xBB\xB6\xE6\x8F\x8F\xE8\xBF\xB0\xEF\xBC\x9A</span><br>\n"
            "1.1%7Chttp://127.0.0.1/download%7Cnote...</td>\n";
        LoopbackServer updatePage(LoopbackServer::Reply(page));
        QtMessageBox::SetRecording(true);
        std::atexit([] {
          auto shown = QtMessageBox::TakeRecorded();
          if (shown.size() == 1 && shown[0].icon == QMessageBox::Information &&
              shown[0].owner != nullptr && shown[0].text.startsWith(QStringLiteral("检测到新版本")))
            fputs("notice shown\n", stderr);
        });
        auto window = std::make_unique<QtMainWindow>(
            AppConfig{Text("www.kuwo.cn"), Text(updatePage.Url("/velmora"))}, player_);
        window->show();
        QTest::qWait(10000);  // the created event ends the program long before
        fputs("still running\n", stderr);
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "notice shown");
  auto opened = opener.Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://127.0.0.1/download");
}

}  // namespace
}  // namespace velmora
