// The Qt window during the network waits of wait_scenarios.h: it stays
// live, a second click nests, and closing it ends the wait.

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
#include "wait_scenarios.h"

namespace velmora {
namespace {

using test::WaitUntil;

using test::LoopbackServer;
namespace wait = test::wait;

// Drives the real Qt main window through network waits; one RecordingPlayer serves every window
// the fixture opens.
class MainWindowWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before any window is built, so the window runs with the event loop the program
    // itself uses.
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    // Puts message boxes into recording mode before any window can show one.
    MessageBox::SetRecording(true);
  }

  // A window on the given service whose update page is a closed port, unless given.
  std::unique_ptr<MainWindow> Open(const LoopbackServer& service, std::string updateUrl = {}) {
    // A port with nothing listening, so the update check the window makes gets no page.
    if (updateUrl.empty())
      updateUrl = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/v";
    auto window = std::make_unique<MainWindow>(
        AppConfig{Text("127.0.0.1:" + std::to_string(service.port())), Text(updateUrl)}, player_);
    window->show();
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }

  template <typename T>
  static T* Find(MainWindow& window, const char* name) {
    // Controls are found by object name, which holds their layout name such as 编辑框1; the result is
    // nullptr if none matches.
    return window.findChild<T*>(QString::fromUtf8(name));
  }

  test::RecordingPlayer player_;
};

// Runs action once on this thread, soon after ready() holds; ready may
// read what other threads set.
class When : public QTimer {
 public:
  When(std::function<bool()> ready, std::function<void()> action) {
    // The timer stops before action runs, so action runs only once even if it pumps events and
    // more ticks arrive inside it.
    connect(this, &QTimer::timeout, [this, ready = std::move(ready), action = std::move(action)] {
      if (!ready()) return;
      stop();
      action();
    });
    // Polls ready every 10 ms on the thread that made the timer.
    start(10);
  }
};

// Counts the paints a widget gets.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Returning false lets the paint still reach the widget; the filter only counts.
    return false;
  }
  int paints = 0;
};

TEST_F(MainWindowWaitTest, StalledAnswerLeavesTheWindowLive) {
  std::atomic<bool> asked{false}, probed{false}, answeredAfterTheProbe{false};
  // The server holds its answer until probed is set, so the click's wait ends only after the
  // window has ticked, painted and run a queued call during it.
  LoopbackServer service(wait::stalled::Server([&] { asked = true; }, [&] { return probed.load(); },
                                               answeredAfterTheProbe));
  auto window = Open(service);
  bool postedRan = false;
  When post([&] { return asked.load(); },
            [&] {
              // Queued once the request has arrived, so it can only run from inside the wait; it
              // marks itself run and asks for a repaint.
              QMetaObject::invokeMethod(
                  window.get(),
                  [&] {
                    postedRan = true;
                    window->update();
                  },
                  Qt::QueuedConnection);
            });
  auto* label = Find<QLabel>(*window, "标签2");
  // Overwritten so that a tick's write can be told apart from the starting text.
  label->setText(QStringLiteral("before"));
  PaintCounter counter;
  window->installEventFilter(&counter);
  // Connected after the window's own handler: runs once the tick has
  // written the label.
  QString labelDuringTheWait;
  QObject::connect(window->findChild<QTimer*>(QStringLiteral("时钟1")), &QTimer::timeout,
                   window.get(), [&] {
                     // Probes once only, after the request has arrived, the queued call has run
                     // and a paint has happened; setting probed releases the server's answer.
                     if (probed || !asked || !postedRan || counter.paints == 0) return;
                     labelDuringTheWait = label->text();
                     probed = true;
                   });
  Find<QLineEdit>(*window, "编辑框1")->setText(QString::fromLatin1(wait::stalled::kInput));

  // The checks below run after this returns, so the handler's whole wait happens inside this call.
  QTest::mouseClick(Find<QPushButton>(*window, "按钮1"), Qt::LeftButton);

  EXPECT_TRUE(answeredAfterTheProbe) << "no tick after a posted event and a paint during the wait";
  EXPECT_EQ(labelDuringTheWait, QString::fromUtf8(wait::stalled::kTickLabel)) << "the timer ticked";
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  EXPECT_EQ(output->text(), QString::fromLatin1(wait::stalled::kAddress));
  EXPECT_TRUE(output->placeholderText().isEmpty());
}

TEST_F(MainWindowWaitTest, SecondClickNestsAndResultsLandAsTheCallsFinish) {
  std::atomic<bool> slowAsked{false}, fastLanded{false}, slowAnsweredAfterFast{false};
  // The slow request is held until the fast result has landed in the output box.
  LoopbackServer service(wait::nested::Server(
      [&] { slowAsked = true; }, [&] { return fastLanded.load(); }, slowAnsweredAfterFast));
  auto window = Open(service);
  auto* input = Find<QLineEdit>(*window, "编辑框1");
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  auto* parse = Find<QPushButton>(*window, "按钮1");
  QStringList landed;
  // Records each text the output box takes, in order, and flags the fast address so the server can
  // release the slow answer.
  QObject::connect(output, &QLineEdit::textChanged, [&](const QString& text) {
    landed << text;
    if (text == QString::fromLatin1(wait::nested::kFastAddress)) fastLanded = true;
  });
  // Fires once the slow request has arrived, so this second click nests inside the first click's
  // wait.
  When fastClick([&] { return slowAsked.load(); },
                 [&] {
                   input->setText(QString::fromLatin1(wait::nested::kFastInput));
                   QTest::mouseClick(parse, Qt::LeftButton);
                 });
  input->setText(QString::fromLatin1(wait::nested::kSlowInput));

  QTest::mouseClick(parse, Qt::LeftButton);

  QStringList expected;
  for (const char* address : wait::nested::kLanded) expected << QString::fromLatin1(address);
  EXPECT_EQ(landed, expected);
  EXPECT_TRUE(slowAnsweredAfterFast) << "the fast result did not land during the slow wait";
  // kRequests counts the requests sent by both clicks together.
  EXPECT_EQ(service.RequestCount(), wait::nested::kRequests);
}

TEST_F(MainWindowWaitTest, ClosingTheWindowEndsAStalledResolution) {
  std::atomic<bool> asked{false};
  LoopbackServer service(wait::closing::Server([&] { asked = true; }));
  auto window = Open(service);
  // Escape is pressed while the answer stalls; the click must return within kCloseBoundMs with the
  // window hidden.
  When escape([&] { return asked.load(); }, [&] { QTest::keyClick(window.get(), Qt::Key_Escape); });
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(Find<QPushButton>(*window, "按钮1"), Qt::LeftButton);
  EXPECT_LT(clock.elapsed(), wait::kCloseBoundMs);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(service.RequestCount(), wait::closing::kRequests);
}

TEST_F(MainWindowWaitTest, UpdateCheckOnASlowPageLeavesTheWindowTakingInput) {
  LoopbackServer service(LoopbackServer::Reply("{}"));
  std::atomic<bool> asked{false}, closed{false};
  LoopbackServer page(
      wait::update_check::Page([&] { asked = true; }, [&] { return closed.load(); }));
  // Built directly rather than through Open, so the update page is this slow server and the
  // handlers below exist before show().
  auto window = std::make_unique<MainWindow>(
      AppConfig{Text("127.0.0.1:" + std::to_string(service.port())), Text(page.Url("/v"))},
      player_);
  auto* box = Find<QLineEdit>(*window, "编辑框1");
  box->clear();
  When type([&] { return asked.load(); },
            [&] {
              // One key press per letter, which assumes letters a to z: for example 'c' gives
              // Qt::Key_A + 2, that is Qt::Key_C.
              for (char key : std::string(wait::update_check::kTyped))
                QCoreApplication::postEvent(
                    box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (key - 'a'), Qt::NoModifier,
                                       QString(QChar(key))));
            });
  bool checkEnded = false;
  // The created signal marks the end of the update check.
  QObject::connect(window.get(), &MainWindow::created, [&] { checkEnded = true; });
  QString typedDuringTheCheck;
  const QString typed = QString::fromLatin1(wait::update_check::kTyped);
  // Once the whole text has been typed, it is recorded if the check is still running. Then the
  // window is closed and closed is set, which lets the page server stop stalling.
  When escape([&] { return box->text().size() == typed.size(); },
              [&] {
                if (!checkEnded) typedDuringTheCheck = box->text();
                QTest::keyClick(window.get(), Qt::Key_Escape);
                closed = true;
              });
  window->show();

  ASSERT_TRUE(WaitUntil([&] { return checkEnded; }, wait::kCheckEndBoundMs));
  EXPECT_EQ(typedDuringTheCheck, typed);
  // Compared with kPageRequests, so check attempts after closed is set must not reach the page
  // server.
  EXPECT_EQ(page.RequestCount(), wait::update_check::kPageRequests)
      << "the attempts after the close do not go out";
}

}  // namespace
}  // namespace velmora
