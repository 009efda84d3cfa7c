#include "sys/off_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "app/qt_event_pump.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

class OffThreadTest : public ::testing::Test {
 protected:
  void TearDown() override { SetEventPump({}); }
};

TEST_F(OffThreadTest, WithoutAPumpTheCallerWaitsAndSeesTheResult) {
  SetEventPump({});
  bool eventRan = false;
  QTimer::singleShot(0, [&] { eventRan = true; });
  std::thread::id workerId;
  std::vector<int> written;
  RunOffThread([&] {
    std::this_thread::sleep_for(50ms);
    workerId = std::this_thread::get_id();
    written.assign({1, 2, 3});
  });
  EXPECT_NE(workerId, std::this_thread::get_id());
  EXPECT_EQ(written, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(eventRan);
  QCoreApplication::processEvents();  // leaves nothing behind for the next test
}

// The work cannot finish before an event posted to the waiting thread has
// run, and once it finishes the wait ends without any further event.
TEST_F(OffThreadTest, QtPumpRunsEventsDuringTheWaitAndWakesWhenDone) {
  SetEventPump(QtEventPump());
  std::promise<void> eventRan;
  QTimer::singleShot(0, [&] { eventRan.set_value(); });
  bool watchdogFired = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] { watchdogFired = true; });
  watchdog.start(4000);
  std::future_status status = std::future_status::timeout;
  RunOffThread([&] {
    status = eventRan.get_future().wait_for(5s);
    std::this_thread::sleep_for(100ms);  // the waiting thread is idle by now
  });
  EXPECT_EQ(status, std::future_status::ready);
  EXPECT_FALSE(watchdogFired) << "the finished work did not wake the waiting thread";
}

TEST_F(OffThreadTest, NestedCallsReturnInnermostFirst) {
  SetEventPump(QtEventPump());
  std::vector<const char*> returns;
  QTimer::singleShot(50, [&] {
    RunOffThread([] { std::this_thread::sleep_for(50ms); });
    returns.push_back("inner");
  });
  RunOffThread([] { std::this_thread::sleep_for(400ms); });
  returns.push_back("outer");
  EXPECT_EQ(returns, (std::vector<const char*>{"inner", "outer"}));
}

}  // namespace
}  // namespace velmora
