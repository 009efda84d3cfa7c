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

#include "app/main_window_qt.h"
#include "app/message_box_qt.h"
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

// Runs action once on this thread, soon after ready() holds; ready may
// read what other threads set.
class When : public QTimer {
 public:
  When(std::function<bool()> ready, std::function<void()> action) {
    connect(this, &QTimer::timeout, [this, ready = std::move(ready), action = std::move(action)] {
      if (!ready()) return;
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

// The answer waits until the window has shown, during the wait, that it
// handles posted events, paints and runs its timer; the stand-in's bound
// only ends a hang.
TEST_F(MainWindowWaitTest, StalledAnswerLeavesTheWindowLive) {
  std::atomic<bool> asked{false}, probed{false}, answeredAfterTheProbe{false};
  LoopbackServer service([&](const HttpRequest&, Connection& c) {
    asked = true;
    answeredAfterTheProbe = c.StallUntil([&] { return probed.load(); }, 15000);
    LoopbackServer::Reply(Answer("http://127.0.0.1/late.mp3"))(HttpRequest{}, c);
  });
  auto window = Open(service);
  bool postedRan = false;
  When post([&] { return asked.load(); },
            [&] {
              QMetaObject::invokeMethod(
                  window.get(),
                  [&] {
                    postedRan = true;
                    window->update();
                  },
                  Qt::QueuedConnection);
            });
  auto* label = Find<QLabel>(*window, "标签2");
  label->setText(QStringLiteral("before"));
  PaintCounter counter;
  window->installEventFilter(&counter);
  // Connected after the window's own handler: runs once the tick has
  // written the label.
  QString labelDuringTheWait;
  QObject::connect(window->findChild<QTimer*>(QStringLiteral("时钟1")), &QTimer::timeout,
                   window.get(), [&] {
                     if (probed || !asked || !postedRan || counter.paints == 0) return;
                     labelDuringTheWait = label->text();
                     probed = true;
                   });
  Find<QLineEdit>(*window, "编辑框1")->setText(QStringLiteral("215257"));

  QTest::mouseClick(Find<QPushButton>(*window, "按钮1"), Qt::LeftButton);

  EXPECT_TRUE(answeredAfterTheProbe) << "no tick after a posted event and a paint during the wait";
  EXPECT_EQ(labelDuringTheWait, QStringLiteral("总时间:   -  00:00")) << "the timer ticked";
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  EXPECT_EQ(output->text(), QStringLiteral("http://127.0.0.1/late.mp3"));
  EXPECT_TRUE(output->placeholderText().isEmpty());
}

// The slow answer waits until the fast one, asked for from inside the slow
// wait, has landed in the box.
TEST_F(MainWindowWaitTest, SecondClickNestsAndResultsLandAsTheCallsFinish) {
  std::atomic<bool> slowAsked{false}, fastLanded{false}, slowAnsweredAfterFast{false};
  LoopbackServer service([&](const HttpRequest& request, Connection& c) {
    bool slow = request.line.find("mid=slow") != std::string::npos;
    if (slow) {
      slowAsked = true;
      slowAnsweredAfterFast = c.StallUntil([&] { return fastLanded.load(); }, 15000);
    }
    LoopbackServer::Reply(Answer(slow ? "http://127.0.0.1/slow.mp3" : "http://127.0.0.1/fast.mp3"))(
        request, c);
  });
  auto window = Open(service);
  auto* input = Find<QLineEdit>(*window, "编辑框1");
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  auto* parse = Find<QPushButton>(*window, "按钮1");
  QStringList landed;
  QObject::connect(output, &QLineEdit::textChanged, [&](const QString& text) {
    landed << text;
    if (text.endsWith(QStringLiteral("fast.mp3"))) fastLanded = true;
  });
  When fastClick([&] { return slowAsked.load(); },
                 [&] {
                   input->setText(QStringLiteral("fast"));
                   QTest::mouseClick(parse, Qt::LeftButton);
                 });
  input->setText(QStringLiteral("slow"));

  QTest::mouseClick(parse, Qt::LeftButton);

  EXPECT_EQ(landed, QStringList({"http://127.0.0.1/fast.mp3", "http://127.0.0.1/slow.mp3"}));
  EXPECT_TRUE(slowAnsweredAfterFast) << "the fast result did not land during the slow wait";
  EXPECT_EQ(service.RequestCount(), 2);
}

TEST_F(MainWindowWaitTest, ClosingTheWindowEndsAStalledResolution) {
  std::atomic<bool> asked{false};
  LoopbackServer service([&](const HttpRequest&, Connection& c) {
    asked = true;
    c.Stall(60000);
  });
  auto window = Open(service);
  When escape([&] { return asked.load(); }, [&] { QTest::keyClick(window.get(), Qt::Key_Escape); });
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(Find<QPushButton>(*window, "按钮1"), Qt::LeftButton);
  // Far more than the goal of a second, far less than the 30 s time-out.
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(service.RequestCount(), 1);
}

// The update check reads a page that keeps sending: keys typed meanwhile
// reach the input box, and closing the window ends the check. The page ends
// only once the window has closed, so a check that went on would ask again.
TEST_F(MainWindowWaitTest, UpdateCheckOnASlowPageLeavesTheWindowTakingInput) {
  LoopbackServer service(LoopbackServer::Reply("{}"));
  std::atomic<bool> asked{false}, closed{false};
  LoopbackServer page([&](const HttpRequest&, Connection& c) {
    asked = true;
    c.Trickle([&] { return closed.load(); }, 15000);
  });
  auto window = std::make_unique<MainWindow>(
      AppConfig{Text("127.0.0.1:" + std::to_string(service.port())), Text(page.Url("/v"))},
      player_);
  auto* box = Find<QLineEdit>(*window, "编辑框1");
  box->clear();
  When type([&] { return asked.load(); },
            [&] {
              for (char key : {'a', 'b'})
                QCoreApplication::postEvent(
                    box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (key - 'a'), Qt::NoModifier,
                                       QString(QChar(key))));
            });
  bool checkEnded = false;
  QObject::connect(window.get(), &MainWindow::created, [&] { checkEnded = true; });
  QString typedDuringTheCheck;
  When escape([&] { return box->text().size() == 2; },
              [&] {
                if (!checkEnded) typedDuringTheCheck = box->text();
                QTest::keyClick(window.get(), Qt::Key_Escape);
                closed = true;
              });
  window->show();

  ASSERT_TRUE(WaitUntil([&] { return checkEnded; }, 10000));
  EXPECT_EQ(typedDuringTheCheck, QStringLiteral("ab"));
  EXPECT_EQ(page.RequestCount(), 1) << "the attempts after the close do not go out";
}

}  // namespace
}  // namespace velmora
