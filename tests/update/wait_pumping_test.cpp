#include "update/wait_pumping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "task_queue.h"
#include "wait_until.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

using test::MsSince;

TEST(PauseMillisecondsTest, ReadsTheUnitCode) {
  struct Case {
    std::int64_t duration;
    int unit;
    double ms;
  } cases[] = {
      {200, 0, 200},
      {2, 1, 2000},
      {3, 2, 180000},
      {2, 3, 7200000},
      {4, 25, 100},  // any other code: ms per unit
      {-2, 1, -2000},
      {5, -1, -5},
      {std::int64_t{1} << 40, 3, 3600000.0 * (std::int64_t{1} << 40)},  // beyond 64 bits of ms
  };
  for (const Case& c : cases)
    EXPECT_EQ(PauseMilliseconds(c.duration, c.unit), c.ms) << c.duration << " unit " << c.unit;
}

TEST(WaitPumpingTimeTest, LastsAtLeastItsTime) {
  struct Case {
    std::int64_t duration;
    int unit;
    long long ms;
  } cases[] = {{200, 0, 200}, {1, 1, 1000}, {3, 70, 210}};
  for (const Case& c : cases) {
    Clock::time_point start = Clock::now();
    EXPECT_TRUE(WaitPumping(c.duration, c.unit));
    EXPECT_GE(MsSince(start), c.ms) << c.duration << " unit " << c.unit;
  }
}

// A negative length is no pause at all; read as its size, each of these
// would take 2 s.
TEST(WaitPumpingTimeTest, NegativeTimeReturnsAtOnce) {
  struct Case {
    std::int64_t duration;
    int unit;
  } cases[] = {{-2, 1}, {-2000, 0}, {2, -1000}, {-1, 2000}};
  for (const Case& c : cases) {
    Clock::time_point start = Clock::now();
    EXPECT_TRUE(WaitPumping(c.duration, c.unit));
    EXPECT_LT(MsSince(start), 1000) << c.duration << " unit " << c.unit;
  }
}

TEST(WaitPumpingEventsTest, NoTimeReturnsAtOnceWithoutRunningEvents) {
  struct Case {
    std::int64_t duration;
    int unit;
  } cases[] = {{0, 0}, {-200, 0}, {-1, 1}, {5, -1}};
  for (const Case& c : cases) {
    TaskQueue queue;
    bool ran = false;
    queue.Post([&] { ran = true; });
    EXPECT_TRUE(WaitPumping(c.duration, c.unit));
    EXPECT_FALSE(ran) << c.duration << " unit " << c.unit;
  }
}

// A handler that runs inside a pause may pause too; each call keeps its own
// length, and the outer one cannot end before the inner one returns.
TEST(WaitPumpingEventsTest, NestedPausesEachLastTheirOwnTime) {
  struct Case {
    int outerMs;
    int innerMs;
  } cases[] = {{300, 100}, {100, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "outer " << c.outerMs << " inner " << c.innerMs);
    TaskQueue queue;
    long long innerMs = -1;
    queue.Post([&] {
      Clock::time_point start = Clock::now();
      WaitPumping(c.innerMs);
      innerMs = MsSince(start);
    });
    Clock::time_point start = Clock::now();
    WaitPumping(c.outerMs);
    long long outerMs = MsSince(start);
    EXPECT_GE(innerMs, c.innerMs);
    EXPECT_GE(outerMs, std::max(c.outerMs, c.innerMs));
  }
}

}  // namespace
}  // namespace velmora
