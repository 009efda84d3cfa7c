// The window during network waits: it stays live, a second click nests, and
// closing it ends the wait.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>

#include "app/main_window.h"
#include "app/message_box.h"
#include "loopback_server.h"
#include "qt_wait.h"
#include "recording_player.h"
#include "sys/event_loop.h"

namespace velmora {
namespace {

using test::WaitUntil;

using test::Connection;
using test::HttpRequest;
using test::LoopbackServer;

std::string Answer(const std::string& address) {
  return R"({"code":200,"msg":"success","data":{"url":")" + address + R"("}})";
}

class MainWindowWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    MessageBox::SetRecording(true);
  }

  // A window on the given service whose update page is a closed port, unless given.
  std::unique_ptr<MainWindow> Open(const LoopbackServer& service, std::string updateUrl = {}) {
    if (updateUrl.empty())
      updateUrl = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/v";
    auto window = std::make_unique<MainWindow>(
        AppConfig{Text("127.0.0.1:" + std::to_string(service.port())), Text(updateUrl)}, player_);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }

  template <typename T>
  static T* Find(MainWindow& window, const char* name) {
    return window.findChild<T*>(QString::fromUtf8(name));
  }

  test::RecordingPlayer player_;
};

// Runs action once on this thread, soon after flag is set on any other.
class WhenSet : public QTimer {
 public:
  WhenSet(const std::atomic<bool>& flag, std::function<void()> action) {
    connect(this, &QTimer::timeout, [this, &flag, action = std::move(action)] {
      if (!flag) return;
      stop();
      action();
    });
    start(10);
  }
};

// Counts the paints a widget gets.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

TEST_F(MainWindowWaitTest, StalledAnswerLeavesTheWindowLive) {
  std::atomic<bool> asked{false}, answered{false};
  LoopbackServer service([&](const HttpRequest&, Connection& c) {
    asked = true;
    c.Stall(3000);
    answered = true;
    LoopbackServer::Reply(Answer("http://127.0.0.1/late.mp3"))(HttpRequest{}, c);
  });
  auto window = Open(service);
  bool postedRanBeforeTheAnswer = false;
  WhenSet post(asked, [&] {
    QMetaObject::invokeMethod(
        window.get(),
        [&] {
          postedRanBeforeTheAnswer = !answered;
          window->update();
        },
        Qt::QueuedConnection);
  });
  auto* label = Find<QLabel>(*window, "标签2");
  label->setText(QStringLiteral("before"));
  PaintCounter counter;
  window->installEventFilter(&counter);
  QString labelDuringTheWait;
  QTimer::singleShot(2500, window.get(), [&] {
    if (!answered) labelDuringTheWait = label->text();
  });
  Find<QLineEdit>(*window, "编辑框1")->setText(QStringLiteral("215257"));

  QTest::mouseClick(Find<QPushButton>(*window, "按钮1"), Qt::LeftButton);

  EXPECT_TRUE(answered);
  EXPECT_TRUE(postedRanBeforeTheAnswer);
  EXPECT_GT(counter.paints, 0);
  EXPECT_EQ(labelDuringTheWait, QStringLiteral("总时间:   -  00:00")) << "the timer ticked";
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  EXPECT_EQ(output->text(), QStringLiteral("http://127.0.0.1/late.mp3"));
  EXPECT_TRUE(output->placeholderText().isEmpty());
}

TEST_F(MainWindowWaitTest, SecondClickNestsAndResultsLandAsTheCallsFinish) {
  std::atomic<bool> slowAnswered{false};
  LoopbackServer service([&](const HttpRequest& request, Connection& c) {
    bool slow = request.line.find("mid=slow") != std::string::npos;
    if (slow) c.Stall(1500);
    LoopbackServer::Reply(Answer(slow ? "http://127.0.0.1/slow.mp3" : "http://127.0.0.1/fast.mp3"))(
        request, c);
    if (slow) slowAnswered = true;
  });
  auto window = Open(service);
  auto* input = Find<QLineEdit>(*window, "编辑框1");
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  auto* parse = Find<QPushButton>(*window, "按钮1");
  QStringList landed;
  bool slowPendingWhenFastLanded = false;
  QObject::connect(output, &QLineEdit::textChanged, [&](const QString& text) {
    landed << text;
    if (text.endsWith(QStringLiteral("fast.mp3"))) slowPendingWhenFastLanded = !slowAnswered;
  });
  QTimer::singleShot(300, window.get(), [&] {
    input->setText(QStringLiteral("fast"));
    QTest::mouseClick(parse, Qt::LeftButton);
  });
  input->setText(QStringLiteral("slow"));

  QTest::mouseClick(parse, Qt::LeftButton);

  EXPECT_EQ(landed, QStringList({"http://127.0.0.1/fast.mp3", "http://127.0.0.1/slow.mp3"}));
  EXPECT_TRUE(slowPendingWhenFastLanded);
  EXPECT_EQ(service.RequestCount(), 2);
}

TEST_F(MainWindowWaitTest, ClosingTheWindowEndsAStalledResolution) {
  LoopbackServer service([](const HttpRequest&, Connection& c) { c.Stall(60000); });
  auto window = Open(service);
  QTimer::singleShot(300, window.get(), [&] { QTest::keyClick(window.get(), Qt::Key_Escape); });
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(Find<QPushButton>(*window, "按钮1"), Qt::LeftButton);
  // Far more than the goal of a second, far less than the 30 s time-out.
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(service.RequestCount(), 1);
}

// The update check reads a page that never answers: keys typed meanwhile
// reach the input box, and closing the window ends the check.
TEST_F(MainWindowWaitTest, UpdateCheckOnASilentPageLeavesTheWindowTakingInput) {
  LoopbackServer service(LoopbackServer::Reply("{}"));
  std::atomic<bool> asked{false};
  LoopbackServer page([&](const HttpRequest&, Connection& c) {
    asked = true;
    c.Stall(60000);
  });
  auto window = std::make_unique<MainWindow>(
      AppConfig{Text("127.0.0.1:" + std::to_string(service.port())), Text(page.Url("/v"))},
      player_);
  auto* box = Find<QLineEdit>(*window, "编辑框1");
  box->clear();
  WhenSet type(asked, [&] {
    for (char key : {'a', 'b'})
      QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (key - 'a'),
                                                     Qt::NoModifier, QString(QChar(key))));
  });
  bool checkEnded = false;
  QObject::connect(window.get(), &MainWindow::created, [&] { checkEnded = true; });
  QString typedDuringTheCheck;
  QTimer::singleShot(1000, window.get(), [&] {
    if (!checkEnded) typedDuringTheCheck = box->text();
    QTest::keyClick(window.get(), Qt::Key_Escape);
  });
  window->show();

  ASSERT_TRUE(WaitUntil([&] { return checkEnded; }, 10000));
  EXPECT_EQ(typedDuringTheCheck, QStringLiteral("ab"));
  EXPECT_EQ(page.RequestCount(), 1) << "the attempts after the close do not go out";
}

}  // namespace
}  // namespace velmora
