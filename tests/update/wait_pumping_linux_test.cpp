/*
 * Checks that WaitPumping runs Qt events while it waits, and that a quit request arriving during
 * the pause neither ends the pause early nor is consumed by it. The quit cases start the pause
 * from inside QCoreApplication::exec through a zero-delay timer, so exec's return value shows
 * whether the request survived. TearDown flushes leftover events so that they cannot leak into the
 * next test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>

#include "update/wait_pumping.h"
#include "wait_until.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

using test::MsSince;

class WaitPumpingTest : public ::testing::Test {
 protected:
  // Nothing queued by one test may run in the next.
  void TearDown() override { QCoreApplication::processEvents(); }
};

TEST_F(WaitPumpingTest, RunsEventsWhileItWaits) {
  // pausing turns false only after WaitPumping returns, so ranInside counts only callbacks run
  // inside the pause; both timers, at 0 ms and 100 ms, fall within its 300 ms.
  bool pausing = true;
  int ranInside = 0;
  QTimer::singleShot(0, [&] { ranInside += pausing; });
  QTimer::singleShot(100, [&] { ranInside += pausing; });
  WaitPumping(300);
  pausing = false;
  EXPECT_EQ(ranInside, 2);
}

TEST_F(WaitPumpingTest, LeavesAQuitRequestForTheMainLoop) {
  struct Case {
    const char* name;
    void (*request)();
    int exitCode;
  } cases[] = {
      {"quit()", [] { QCoreApplication::quit(); }, 0},
      {"exit(3)", [] { QCoreApplication::exit(3); }, 3},
      {"posted Quit event",
       [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    long long pausedMs = -1;
    // The request fires at 50 ms, mid-pause; exec can only see it and return after this handler
    // and its pause have finished.
    QTimer::singleShot(0, [&] {
      Clock::time_point start = Clock::now();
      WaitPumping(300);
      pausedMs = MsSince(start);
    });
    QTimer::singleShot(50, c.request);
    // Bounds the test should the quit request be lost.
    QTimer lostQuit;
    lostQuit.setSingleShot(true);
    // 99 matches no case's exit code, so a lost request fails the EXPECT_EQ instead of hanging the
    // test.
    QObject::connect(&lostQuit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    lostQuit.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), c.exitCode);
    EXPECT_GE(pausedMs, 300);
  }
}

}  // namespace
}  // namespace velmora
