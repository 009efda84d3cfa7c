// The update check's page read against servers that misbehave on purpose:
// it gives up by itself (within its 2 s deadline, measured) with the body
// that came, or nothing.
// Silent and trickling servers, pages over the cap and redirect loops are
// in tests/update/http_read_test.cpp.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "gzip_body.h"
#include "hostile_answers.h"
#include "loopback_server.h"
#include "net/page_read_limits.h"
#include "update/http_read.h"

namespace velmora {
namespace {

namespace hostile = test::hostile;
using test::LoopbackServer;

TEST(HostilePageReadTest, GivesUpByItselfWithWhatCameOrNothing) {
  const std::string page = "<td>page</td>";
  const std::string gz = test::Gzip(page);
  struct Case {
    const char* name;
    LoopbackServer::Handler handler;
    std::string result;
  } cases[] = {
      {"status line, then a stall", hostile::StatusLineThenStall(), ""},
      {"cut mid-header", hostile::Raw("HTTP/1.0 200 OK\r\nContent-Le"), ""},
      {"a 1 MB header line", hostile::Raw(hostile::HugeHeaderLine(1 << 20, page)), ""},
      {"10,000 Set-Cookie lines", hostile::Raw(hostile::ManySetCookieLines(10000, page)), page},
      {"garbage instead of HTTP", hostile::Raw(hostile::Garbage(64 << 10)), ""},
      {"a connection reset at once", hostile::ResetsAtOnce(), ""},
      {"a chunk size that is no number", hostile::Raw(hostile::BadChunk("zz", page)), ""},
      {"a chunk longer than what comes", hostile::Raw(hostile::BadChunk("ffff", page)),
       page + "\r\n0\r\n\r\n"},
      {"a terabyte announced",
       hostile::Raw("HTTP/1.0 200 OK\r\nContent-Length: 1099511627776\r\n\r\n" + page), ""},
      {"a gzip body not asked for",
       hostile::Raw("HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gz), gz},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(c.handler);
    auto start = std::chrono::steady_clock::now();
    Bytes result = HttpRead(Text(server.Url("/v")));
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result, c.result);
    // Only a hang bound: the stalling stand-ins hold out for 120 s, so a
    // read that ends at all has given up by itself. How soon it does is
    // measured and printed; update_check_test holds the deadline against a
    // page that drips.
    EXPECT_LT(took, kPageReadDeadline * 5);
    std::printf("[measured] page read, %s: %.2f s\n", c.name, took.count());
  }
}

}  // namespace
}  // namespace velmora
