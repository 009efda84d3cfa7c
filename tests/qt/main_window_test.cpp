#include "qt/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "app/hint_picture.h"
#include "qt/message_box.h"
#include "app/png_image.h"
#include "qt/text.h"
#include "../app/expected_controls.h"
#include "loopback_server.h"
#include "qt_wait.h"
#include "window_fixture.h"
#include "recording_opener.h"
#include "text/charset.h"

namespace velmora {
namespace {

using test::WaitUntil;

using test::LoopbackServer;
using test::RecordingOpener;

// Where the style draws a part of the slider, in the slider's coordinates.
QRect SliderPart(QSlider* slider, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.orientation = slider->orientation();
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  option.sliderPosition = option.sliderValue = slider->value();
  option.tickPosition = slider->tickPosition();
  option.tickInterval = slider->tickInterval();
  return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}

const char* QtClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEditBox:
      return "QLineEdit";
    case ControlKind::kButton:
      return "QPushButton";
    case ControlKind::kLabel:
    case ControlKind::kHint:
    case ControlKind::kPicture:
      return "QLabel";
    case ControlKind::kSlider:
      return "QSlider";
  }
  return "";
}

using MainWindowTest = test::QtWindowTest;

TEST_F(MainWindowTest, WindowHasItsCaptionSizeAndFixedFrame) {
  auto window = Open();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmora"));
  EXPECT_EQ(window->frameGeometry().size(), QSize(459, 326));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(window->frameGeometry().topLeft(),
            QPoint((screen.width() - 459) / 2, (screen.height() - 326) / 2));
  for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    EXPECT_TRUE(window->rect().contains(child->geometry())) << child->objectName().toStdString();
}

TEST_F(MainWindowTest, ControlsStandAtTheirPlaces) {
  auto window = Open(Text("www.kuwo.cn"));
  for (const test::ExpectedControl& c : test::kExpectedControls) {
    SCOPED_TRACE(c.name);
    QWidget* control = Find<QWidget>(*window, c.name);
    if (!control) continue;
    EXPECT_STREQ(control->metaObject()->className(), QtClassOf(c.kind));
    EXPECT_EQ(control->geometry(), QRect(c.left, c.top, c.width, c.height));
    QString content;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) content = edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) content = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) content = label->text();
    EXPECT_EQ(content, QString::fromUtf8(reinterpret_cast<const char*>(c.content)));
    EXPECT_EQ((control->focusPolicy() & Qt::TabFocus) != 0, c.tabStop);
  }

  auto* picture = Find<QLabel>(*window, "图片框1");
  ASSERT_FALSE(picture->pixmap().isNull());
  EXPECT_EQ(picture->pixmap().size(), QSize(418, 84));
  EXPECT_TRUE(picture->hasScaledContents());
  // The pixels built in are the picture's, as its decoder reads them (the
  // pixmap holds them premultiplied).
  RgbaImage decoded = DecodePng(HintPicturePng());
  QImage want(decoded.pixels.data(), decoded.width, decoded.height, QImage::Format_RGBA8888);
  QImage::Format shown = QImage::Format_ARGB32_Premultiplied;
  EXPECT_EQ(picture->pixmap().toImage().convertToFormat(shown), want.convertToFormat(shown));

  auto* slider = Find<QSlider>(*window, "滑块条1");
  EXPECT_EQ(slider->orientation(), Qt::Horizontal);
  EXPECT_EQ(slider->minimum(), 1);
  EXPECT_EQ(slider->maximum(), 100);
  EXPECT_EQ(slider->value(), 1);
  EXPECT_EQ(slider->pageStep(), 5);
  EXPECT_EQ(slider->singleStep(), 1);
  EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(slider->tickInterval(), 1);
  EXPECT_TRUE(Find<QLabel>(*window, "标签3")->wordWrap());

  auto* timer = window->findChild<QTimer*>(QStringLiteral("时钟1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);
}

TEST_F(MainWindowTest, TabVisitsTheButtonsAndEditBoxesOnly) {
  auto window = Open();
  QApplication::setActiveWindow(window.get());
  auto* input = Find<QLineEdit>(*window, "编辑框1");
  input->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return input->hasFocus(); }));
  std::vector<QString> visited;
  for (int i = 0; i < 6; ++i) {
    visited.push_back(QApplication::focusWidget()->objectName());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  std::vector<QString> expected;
  for (const char* name : {"编辑框1", "按钮4", "按钮1", "编辑框2", "按钮2", "按钮3"})
    expected.push_back(QString::fromUtf8(name));
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), expected.front());  // and round again
}

TEST_F(MainWindowTest, ParseClickPutsTheAudioAddressIntoTheOutputBox) {
  LoopbackServer service(LoopbackServer::Reply(
      R"({"code":200,"msg":"success","data":{"url":"http://127.0.0.1/x.mp3"}})"));
  std::string host = "127.0.0.1:" + std::to_string(service.port());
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

TEST_F(MainWindowTest, EmptyInputShowsTheNoticeOnly) {
  LoopbackServer service(LoopbackServer::Reply("{}"));
  auto window = Open(Text("127.0.0.1:" + std::to_string(service.port())));
  Find<QLineEdit>(*window, "编辑框1")->clear();
  Find<QLineEdit>(*window, "编辑框2")->setText(QStringLiteral("kept"));
  QTest::mouseClick(Find<QPushButton>(*window, "按钮1"), Qt::LeftButton);

  auto shown = QtMessageBox::TakeRecorded();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("请输入酷我音乐的音乐ID或音乐链接"));
  EXPECT_EQ(shown[0].caption, QStringLiteral("信息："));
  EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(shown[0].owner, nullptr);
  EXPECT_EQ(shown[0].modality, Qt::ApplicationModal);
  EXPECT_EQ(Find<QLineEdit>(*window, "编辑框2")->text(), QStringLiteral("kept"));
  EXPECT_EQ(service.RequestCount(), 0);
}

TEST_F(MainWindowTest, BrowserButtonsHandWebAddressesToTheOpener) {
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

// A window that hands what its browser buttons open to the test.
class OpeningRecorded : public QtMainWindow {
 public:
  using QtMainWindow::QtMainWindow;
  void ShellOpen(const Text& address) override { opened.push_back(address); }
  std::vector<Text> opened;
};

// However long the answer's address, the box holds all of it and 按钮3
// hands all of it on: a line edit keeps 32,767 characters unless told
// otherwise. (No desktop opener takes an argument this long, hence the
// recording window.)
TEST_F(MainWindowTest, AMegabyteAddressStaysWholeFromTheAnswerToTheOpener) {
  const std::string address = "http://127.0.0.1/" + std::string(1 << 20, 'a');
  LoopbackServer service(
      LoopbackServer::Reply(R"({"code":200,"data":{"url":")" + address + R"("}})"));
  OpeningRecorded window(
      AppConfig{Text("127.0.0.1:" + std::to_string(service.port())),
                Text("http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/v")},
      player_);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Find<QLineEdit>(window, "编辑框1")->setText(QStringLiteral("215257"));
  QTest::mouseClick(Find<QPushButton>(window, "按钮1"), Qt::LeftButton);
  EXPECT_EQ(Find<QLineEdit>(window, "编辑框2")->text().size(),
            static_cast<qsizetype>(address.size()));

  QTest::mouseClick(Find<QPushButton>(window, "按钮3"), Qt::LeftButton);
  ASSERT_EQ(window.opened.size(), 1u);
  EXPECT_EQ(window.opened[0].bytes().size(), address.size());
  EXPECT_TRUE(window.opened[0].bytes() == address) << "the opened address differs";
  EXPECT_TRUE(QtMessageBox::TakeRecorded().empty());
}

TEST_F(MainWindowTest, EscapeClosesTheWindow) {
  auto window = Open();
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }));
}

TEST_F(MainWindowTest, TimerReplacesTheTimeLabelWithinASecond) {
  auto window = Open();
  auto* label = Find<QLabel>(*window, "标签2");
  EXPECT_TRUE(WaitUntil([&] { return label->text() != QStringLiteral("标签"); }, 2500));
  EXPECT_EQ(label->text(), QStringLiteral("总时间:   -  00:00"));
}

TEST_F(MainWindowTest, OnlyTheUsersSliderMovesSeek) {
  auto window = Open();
  auto* slider = Find<QSlider>(*window, "滑块条1");
  QTest::mouseClick(Find<QPushButton>(*window, "按钮2"), Qt::LeftButton);  // length 200 s
  player_.plays.clear();

  window->SetSliderPosition(50);  // as the timer does
  EXPECT_TRUE(player_.plays.empty());

  struct Move {
    Qt::Key key;
    int position;
  } moves[] = {
      {Qt::Key_Right, 51},    {Qt::Key_Left, 50}, {Qt::Key_PageUp, 55},
      {Qt::Key_PageDown, 50}, {Qt::Key_End, 100}, {Qt::Key_Home, 1},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.key);
    player_.plays.clear();
    QTest::keyClick(slider, m.key);
    EXPECT_EQ(player_.plays, std::vector<int>{m.position * 2000});  // p % of 200 000 ms
  }

  // Mouse input goes through the window, as a user's does.
  QWindow* screen = window->windowHandle();
  auto at = [&](QPoint p) { return slider->mapTo(window.get(), p); };
  player_.plays.clear();
  QRect groove = SliderPart(slider, QStyle::SC_SliderGroove);
  QTest::mouseClick(screen, Qt::LeftButton, {}, at({groove.right() - 2, groove.center().y()}));
  EXPECT_EQ(player_.plays.size(), 1u);  // a click on the track: one page step
  EXPECT_EQ(slider->value(), 6);

  // A drag: every step seeks, and so does the release.
  window->SetSliderPosition(1);
  player_.plays.clear();
  QPoint handle = SliderPart(slider, QStyle::SC_SliderHandle).center();
  QTest::mousePress(screen, Qt::LeftButton, {}, at(handle));
  for (int x : {60, 120, 180}) QTest::mouseMove(screen, at({x, handle.y()}));
  QTest::mouseRelease(screen, Qt::LeftButton, {}, at({180, handle.y()}));
  EXPECT_GE(player_.plays.size(), 4u);
  EXPECT_EQ(player_.plays.back(), slider->value() * 2000);
}

TEST_F(MainWindowTest, PublishedNewVersionEndsTheProgramAfterTheNotice) {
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
