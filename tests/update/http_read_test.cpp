// The page read against loopback servers, on both platforms.
#include "update/http_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "loopback_server.h"
#include "net/page_read_limits.h"
#include "proxy_environment.h"
#include "wait_until.h"

namespace velmora {
namespace {

using test::Connection;
using test::HttpRequest;
using test::LoopbackServer;
using test::WaitUntil;
using namespace std::string_literals;

class HttpReadTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ClearProxyEnvironment(); }
};

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(HttpReadTest, SendsAPlainHttp10GetWithoutTheFragment) {
  LoopbackServer server(LoopbackServer::Reply("page"));
  EXPECT_EQ(HttpRead(Text(server.Url("/file/velmora?lang=zh#description"))), "page");
  std::vector<HttpRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].line, "GET /file/velmora?lang=zh HTTP/1.0");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
  EXPECT_EQ(requests[0].Header("Accept"), "*/*");
  EXPECT_EQ(CountOf(requests[0].headers, "Accept:"), 1) << requests[0].headers;
}

TEST_F(HttpReadTest, ReturnsTheBodyWhateverTheStatusAndWhatArrivedBeforeABreak) {
  struct Case {
    const char* name;
    std::string answer;
    std::string body;
  } cases[] = {
      {"200", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\npage", "page"},
      {"404 error page", "HTTP/1.1 404 Not Found\r\nContent-Length: 7\r\n\r\nmissing", "missing"},
      {"503 without length", "HTTP/1.0 503 Busy\r\n\r\ntry later", "try later"},
      {"zero bytes kept", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\na\0b"s, "a\0b"s},
      {"connection closed mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart", "part"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(
        [&](const HttpRequest&, Connection& connection) { connection.Send(c.answer); });
    EXPECT_EQ(HttpRead(Text(server.Url())), c.body);
  }
}

TEST_F(HttpReadTest, GivesNothingWhenTheReadCannotStart) {
  std::filesystem::path localFile = std::filesystem::temp_directory_path() / "velmora-secret.txt";
  std::ofstream(localFile) << "local contents";
  LoopbackServer server(LoopbackServer::Reply("page"));
  std::string port = std::to_string(server.port());
  struct Case {
    const char* name;
    std::string address;
  } cases[] = {
      {"refused connection", test::RefusedUrl()},
      {"blank in the address", "http://127.0.0.1:" + port + "/a b"},
      {"empty address", ""},
      {"local file", "file:///" + localFile.generic_string()},
      {"another protocol", "ftp://127.0.0.1:" + port + "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HttpRead(Text(c.address)), "");
  }
  EXPECT_EQ(server.RequestCount(), 0);
  std::filesystem::remove(localFile);
}

TEST_F(HttpReadTest, FollowsRedirectsOnlyToWebPagesAndOnlySoFar) {
  std::filesystem::path localFile = std::filesystem::temp_directory_path() / "velmora-secret.txt";
  std::ofstream(localFile) << "local contents";
  LoopbackServer server([&](const HttpRequest& request, Connection& c) {
    auto redirect = [&](const std::string& to) {
      // The server closes each connection, and says so: no client may reuse it.
      c.Send("HTTP/1.1 302 Found\r\nLocation: " + to +
             "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved");
    };
    if (request.line.starts_with("GET /old ")) redirect("/new");
    if (request.line.starts_with("GET /new ")) c.Send("HTTP/1.1 200 OK\r\n\r\nnew page");
    if (request.line.starts_with("GET /loop ")) redirect("/loop");
    if (request.line.starts_with("GET /to-file "))
      redirect("file:///" + localFile.generic_string());
  });
  EXPECT_EQ(HttpRead(Text(server.Url("/old"))), "new page");
  std::vector<HttpRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Every hop is the same plain request.
  EXPECT_EQ(requests[0].line, "GET /old HTTP/1.0");
  EXPECT_EQ(requests[1].line, "GET /new HTTP/1.0");
  EXPECT_EQ(requests[1].Header("Accept"), "*/*");
  EXPECT_EQ(HttpRead(Text(server.Url("/loop"))), "");
  EXPECT_EQ(server.RequestCount(), 2 + 11);  // the first read and ten redirects
  EXPECT_EQ(HttpRead(Text(server.Url("/to-file"))).find("local contents"), std::string::npos);
  std::filesystem::remove(localFile);
}

// The read blocks the window, so a server that stops sending must be given
// up on rather than waited for.
TEST_F(HttpReadTest, AbandonsAStalledServerKeepingWhatArrived) {
  struct Case {
    const char* name;
    std::string sentBeforeStall;
    std::string body;
  } cases[] = {
      {"silent after connect", "", ""},
      {"stalled mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart", "part"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> abandoned{false};
    {
      LoopbackServer server([&](const HttpRequest&, Connection& connection) {
        connection.Send(c.sentBeforeStall);
        abandoned = connection.WaitForPeerClose(20000);
      });
      EXPECT_EQ(HttpRead(Text(server.Url())), c.body);
      // An abandoned read may close its connection after it has returned
      // (Wine's WinINet does it on the worker left behind): the server stays
      // up until then, as stopping it would end the wait for the close.
      WaitUntil([&] { return abandoned.load(); }, 10000);
    }
    EXPECT_TRUE(abandoned);
  }
}

// Data that keeps coming, a byte at a time, does not hold the read beyond
// its deadline; what came is kept.
TEST_F(HttpReadTest, GivesUpOnAServerThatTricklesForever) {
  std::atomic<bool> abandoned{false};
  Bytes body;
  auto start = std::chrono::steady_clock::now();
  {
    LoopbackServer server([&](const HttpRequest&, Connection& c) {
      c.Send("HTTP/1.1 200 OK\r\n\r\n");
      for (int i = 0; i < 100 && !abandoned; ++i)
        abandoned = !c.Send("x") || c.WaitForPeerClose(500);
    });
    body = HttpRead(Text(server.Url()));
    WaitUntil([&] { return abandoned.load(); }, 10000);  // as above
  }
  EXPECT_TRUE(abandoned);
  EXPECT_FALSE(body.empty());
  EXPECT_EQ(body.find_first_not_of('x'), std::string::npos);
  // The server would trickle for 50 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// Bounds on single calls are not enough: a header block that trickles in a
// byte at a time, never idle for long, must not hold the read past its
// deadline either. The server would trickle for 30 s, fifteen times the
// deadline: the read returns while it is still sending. (Under Wine the
// abandoned WinINet call keeps the connection until the server stops.)
TEST_F(HttpReadTest, HoldsItsDeadlineAgainstAHeaderBlockThatTricklesIn) {
  std::atomic<bool> sentAll{false};
  std::chrono::duration<double> took{};
  Bytes body;
  {
    LoopbackServer server([&](const HttpRequest&, Connection& c) {
      bool open = c.Send("HTTP/1.1 200 OK\r\nX-Slow: ");
      int sent = 0;
      for (; sent < 150 && open && !c.Stopping(); ++sent)
        open = c.Send("x") && !c.WaitForPeerClose(200);
      sentAll = sent == 150;
    });
    auto start = std::chrono::steady_clock::now();
    body = HttpRead(Text(server.Url()));
    took = std::chrono::steady_clock::now() - start;
  }
  EXPECT_FALSE(sentAll) << "the read waited for the server to stop";
  EXPECT_EQ(body, "");
  std::printf("[measured] page read, trickling header block: %.2f s (deadline %.1f s)\n",
              took.count(), std::chrono::duration<double>(kPageReadDeadline).count());
}

constexpr std::size_t kCap = 4 << 20;

struct ServedPage {
  Bytes body;            // what the read gave
  std::size_t sent = 0;  // what the server got out before the read gave up
};

// Serves a page of length bytes, with or without a Content-Length, until
// the read hangs up.
ServedPage ReadPageOf(std::size_t length, bool announced) {
  std::atomic<std::size_t> sent{0};
  Bytes body;
  {
    LoopbackServer server([&](const HttpRequest&, Connection& connection) {
      std::string lengthLine = "Content-Length: " + std::to_string(length) + "\r\n";
      connection.Send("HTTP/1.1 200 OK\r\n" + (announced ? lengthLine : "") +
                      "Connection: close\r\n\r\n");
      const std::string block(1 << 20, 'x');
      while (sent < length && !connection.Stopping()) {
        std::size_t part = std::min(block.size(), length - sent);
        if (!connection.Send(std::string_view(block).substr(0, part))) break;
        sent += part;
      }
    });
    body = HttpRead(Text(server.Url()));
  }
  return {std::move(body), sent};
}

// No real update page comes near 4 MiB. A larger one is refused whole, and
// the read stops early instead of taking in everything the server offers.
TEST_F(HttpReadTest, RefusesAPageOverFourMebibytes) {
  struct Case {
    const char* name;
    std::size_t length;
    bool announced;  // with a Content-Length
    bool whole;      // false: the read gives nothing
  } cases[] = {
      {"exactly the cap", kCap, true, true},
      {"exactly the cap, unannounced", kCap, false, true},
      {"one byte over", kCap + 1, true, false},
      {"one byte over, unannounced", kCap + 1, false, false},
      {"a gibibyte, unannounced", std::size_t{1} << 30, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServedPage page = ReadPageOf(c.length, c.announced);
    EXPECT_EQ(page.body.size(), c.whole ? c.length : 0u);
    // The cap and what the sockets hold, far below the gibibyte.
    EXPECT_LT(page.sent, std::size_t{64} << 20);
  }
}

// Where 32-bit sizes would overflow. Wine's WinINet drains an announced body
// when its handle closes; the read must still give up at the cap, not then.
TEST_F(HttpReadTest, StopsEarlyOnAnAnnouncedGibibyte) {
  ServedPage page = ReadPageOf(std::size_t{1} << 30, true);
  EXPECT_EQ(page.body.size(), 0u);
  EXPECT_LT(page.sent, std::size_t{64} << 20);
}

}  // namespace
}  // namespace velmora
