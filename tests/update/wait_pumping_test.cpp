#include "update/wait_pumping.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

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

}  // namespace
}  // namespace velmora
