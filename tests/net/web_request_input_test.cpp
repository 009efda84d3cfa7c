/*
 * Checks two request inputs against tables: each method constant maps to its verb and any other
 * number to GET, and a timeout in seconds becomes milliseconds, with zero or negative read as
 * thirty seconds.
 */
#include "net/web_request_input.h"

#include <gtest/gtest.h>

#include <climits>

#include "text_printer.h"

namespace velmora {
namespace {

TEST(RequestVerbTest, EachMethodSendsItsVerbAndOthersSendGet) {
  struct Case {
    int method;
    const char* verb;
  } cases[] = {
      {kHttpGet, "GET"},     {kHttpPost, "POST"},       {kHttpHead, "HEAD"},
      {kHttpPut, "PUT"},     {kHttpOptions, "OPTIONS"}, {kHttpDelete, "DELETE"},
      {kHttpTrace, "TRACE"}, {kHttpConnect, "CONNECT"}, {8, "GET"},
      {-1, "GET"},           {1 << 30, "GET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(RequestVerb(c.method), Text(c.verb));
  }
}

// INT_MAX seconds times 1000 does not fit in an int, so that case expects the result to stop at
// INT32_MAX rather than wrap.
TEST(TimeoutMillisecondsTest, NonPositiveMeansThirtySecondsAndHugeCountsDoNotWrap) {
  struct Case {
    int seconds;
    int milliseconds;
  } cases[] = {{0, 30000}, {-5, 30000}, {5, 5000}, {INT_MAX, INT32_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(TimeoutMilliseconds(c.seconds), c.milliseconds);
  }
}

}  // namespace
}  // namespace velmora
