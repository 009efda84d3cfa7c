// The stated length against the body that came, as both transports judge it.
#include "net/body_length.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "net/web_request_input.h"

namespace velmora {
namespace {

TEST(BodyLengthTest, JudgesTheStatedLengthAsLibcurlDoes) {
  using enum BodyLength;
  struct Case {
    const char* name;
    std::string headers;  // after "HTTP/1.1 "
    std::size_t received;
    int method;
    BodyLength length;
  } cases[] = {
      {"as stated", "200 OK\r\nContent-Length: 4\r\n\r\n", 4, kHttpGet, kWhole},
      {"shorter than stated", "200 OK\r\nContent-Length: 4\r\n\r\n", 3, kHttpGet, kCutShort},
      {"no length", "200 OK\r\n\r\n", 0, kHttpGet, kWhole},
      {"name in any case, blanks and a plus", "200 OK\r\ncontent-LENGTH:\t +10 \r\n\r\n", 9,
       kHttpGet, kCutShort},
      {"digits then rubbish", "200 OK\r\nContent-Length: 5x\r\n\r\n", 4, kHttpGet, kCutShort},
      {"the first of two lengths", "200 OK\r\nContent-Length: 2\r\nContent-Length: 9\r\n\r\n", 2,
       kHttpGet, kWhole},
      {"2^63 - 1", "200 OK\r\nContent-Length: 9223372036854775807\r\n\r\n", 4, kHttpGet, kCutShort},
      {"2^63", "200 OK\r\nContent-Length: 9223372036854775808\r\n\r\n", 4, kHttpGet, kWhole},
      {"past 64 bits", "200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", 4, kHttpGet,
       kWhole},
      {"-1", "200 OK\r\nContent-Length: -1\r\n\r\n", 4, kHttpGet, kRefused},
      {"no number", "200 OK\r\nContent-Length: many\r\n\r\n", 4, kHttpGet, kRefused},
      {"empty", "200 OK\r\nContent-Length:\r\n\r\n", 4, kHttpGet, kRefused},
      {"chunked", "200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 100\r\n\r\n", 4,
       kHttpGet, kWhole},
      {"a longer name is another header", "200 OK\r\nContent-Length-X: 100\r\n\r\n", 4, kHttpGet,
       kWhole},
      {"HEAD", "200 OK\r\nContent-Length: 1000\r\n\r\n", 0, kHttpHead, kWhole},
      {"204", "204 No Content\r\nContent-Length: 10\r\n\r\n", 0, kHttpGet, kWhole},
      {"304 with a length of -1", "304 Not Modified\r\nContent-Length: -1\r\n\r\n", 0, kHttpGet,
       kWhole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JudgeBodyLength(Text("HTTP/1.1 " + c.headers), c.received, c.method), c.length);
  }
}

TEST(BodyLengthTest, StatesTheLengthTheSameRulesTake) {
  struct Case {
    const char* name;
    std::string headers;  // after "HTTP/1.1 "
    int method;
    std::uint64_t stated;
  } cases[] = {
      {"a count", "200 OK\r\nContent-Length: 4\r\n\r\n", kHttpGet, 4},
      {"blanks, a plus and rubbish", "200 OK\r\ncontent-length:\t +10x\r\n\r\n", kHttpGet, 10},
      {"a terabyte", "200 OK\r\nContent-Length: 1099511627776\r\n\r\n", kHttpGet,
       std::uint64_t{1} << 40},
      {"none", "200 OK\r\n\r\n", kHttpGet, 0},
      {"no count", "200 OK\r\nContent-Length: -1\r\n\r\n", kHttpGet, 0},
      {"2^63", "200 OK\r\nContent-Length: 9223372036854775808\r\n\r\n", kHttpGet, 0},
      {"chunked", "200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 100\r\n\r\n", kHttpGet,
       0},
      {"HEAD", "200 OK\r\nContent-Length: 1000\r\n\r\n", kHttpHead, 0},
      {"204", "204 No Content\r\nContent-Length: 10\r\n\r\n", kHttpGet, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StatedBodyLength(Text("HTTP/1.1 " + c.headers), c.method), c.stated);
  }
}

}  // namespace
}  // namespace velmora
