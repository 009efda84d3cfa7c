// The Qt window at every screen scale of the table, offscreen. Qt reads
// QT_SCALE_FACTOR when the application starts: each scale runs in a child
// process started with it set. Places are compared in device pixels, what
// the screen shows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <string>

#include "../app/window_scales.h"
#include "app/window_layout.h"
#include "event_wait.h"
#include "loopback_server.h"
#include "qt/main_window.h"
#include "qt/message_box.h"
#include "self_run.h"
#include "window_fixture.h"

namespace velmora {
namespace {

using test::kScreenScales;
using test::LoopbackServer;
using test::Scaled;

// The room a control leaves its caption, and the size of the caption in the
// control's font, laid out as the control lays it out; logical pixels.
struct CaptionFit {
  QRect room;
  QSize caption;
};

CaptionFit FitOf(QWidget* control) {
  QFontMetrics metrics = control->fontMetrics();
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return {room, metrics.size(Qt::TextShowMnemonic, button->text())};
  }
  auto* label = qobject_cast<QLabel*>(control);
  QRect room = label->contentsRect();
  int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
  return {room, metrics.boundingRect(room, flags, label->text()).size()};
}

using MainWindowScaleTest = test::QtWindowTest;

// Run by EveryScaleOfTheTable at each scale, and on its own at this
// process's scale (100 % in the test run).
TEST_F(MainWindowScaleTest, WindowAtTheRequestedScale) {
  LoopbackServer service(LoopbackServer::Reply(
      R"({"code":200,"msg":"success","data":{"url":"http://127.0.0.1/x.mp3"}})"));
  auto window = Open(service);
  const int dpi = test::RequestedDpi();
  const qreal ratio = window->devicePixelRatioF();
  ASSERT_DOUBLE_EQ(ratio, dpi / 96.0) << "the window runs at another scale";
  auto device = [&](int logical) { return static_cast<int>(logical * ratio + 0.5); };

  // The 459 x 326 outer size scales; the client area is what the frame (in
  // device pixels, drawn by the window manager or the offscreen platform)
  // leaves of it.
  QSize frame = window->frameGeometry().size() - window->size();
  EXPECT_NEAR(device(window->width()), Scaled(kOuterWidth - frame.width(), dpi), 1);
  EXPECT_NEAR(device(window->height()), Scaled(kOuterHeight - frame.height(), dpi), 1);

  for (const ControlLayout& expected : kControls) {
    SCOPED_TRACE(expected.name);
    QWidget* control = Find<QWidget>(*window, expected.name);
    EXPECT_NE(control, nullptr);
    if (!control) continue;
    QRect place = control->geometry();
    EXPECT_NEAR(device(place.x()), Scaled(expected.place.left, dpi), 1);
    EXPECT_NEAR(device(place.y()), Scaled(expected.place.top, dpi), 1);
    EXPECT_NEAR(device(place.width()), Scaled(expected.place.width, dpi), 1);
    EXPECT_NEAR(device(place.height()), Scaled(expected.place.height, dpi), 1);
    if (expected.caption.empty()) continue;
    CaptionFit fit = FitOf(control);
    EXPECT_LE(device(fit.caption.width()), device(fit.room.width())) << "caption too wide";
    EXPECT_LE(device(fit.caption.height()), device(fit.room.height())) << "caption too tall";
  }

  // A click where the parse button stands at this scale reaches it, and the
  // link resolves.
  Find<QLineEdit>(*window, "编辑框1")->setText(QStringLiteral("215257"));
  const ControlPlace& parse = LayoutOf(kParseButton).place;
  QPointF at(Scaled(parse.left + parse.width / 2, dpi), Scaled(parse.top + parse.height / 2, dpi));
  QPoint logical = (at / ratio).toPoint();
  ASSERT_EQ(window->childAt(logical), Find<QWidget>(*window, LayoutOf(kParseButton).name));
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, logical);
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  EXPECT_TRUE(test::WaitUntil(
      [&] { return output->text() == QStringLiteral("http://127.0.0.1/x.mp3"); }, 30000));
  EXPECT_EQ(service.RequestCount(), 1);
  EXPECT_TRUE(QtMessageBox::TakeRecorded().empty());

  if (!HasFailure()) test::ReportDpi(dpi);
}

TEST_F(MainWindowScaleTest, EveryScaleOfTheTable) {
  const std::string report = QDir::tempPath().toStdString() + "/velmora-scale-" +
                             std::to_string(QCoreApplication::applicationPid()) + ".txt";
  for (const test::ScreenScale& scale : kScreenScales) {
    SCOPED_TRACE(scale.dpi);
    std::remove(report.c_str());
    EXPECT_EQ(test::RunSelf("MainWindowScaleTest.WindowAtTheRequestedScale",
                            {{"QT_SCALE_FACTOR", scale.qtFactor},
                             {test::kScaleVariable, std::to_string(scale.dpi)},
                             {test::kReportVariable, report}}),
              0);
    EXPECT_EQ(test::ReportedDpi(report), scale.dpi) << "the run at this scale passed no checks";
  }
  std::remove(report.c_str());
}

}  // namespace
}  // namespace velmora
