// What WebRequest makes of the answers of a loopback server: status, header
// block, body, redirects, failures and time-outs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "http/web_request.h"
#include "loopback_server.h"
#include "running_under_wine.h"
#include "sys/event_loop.h"
#include "text/charset.h"
#include "text_printer.h"

namespace velmora {
namespace {

using test::Connection;
using test::HttpRequest;
using test::LoopbackServer;

// Answers with raw bytes, whatever was asked.
LoopbackServer::Handler Raw(std::string bytes) {
  return [bytes](const HttpRequest&, Connection& c) { c.Send(bytes); };
}

// Outputs preset by the caller, to show which ones a call leaves alone.
WebResponse Preset() {
  return {.receivedCookies = Text("z=9"),
          .responseHeaders = Text("old headers"),
          .redirectLocation = Text("/old"),
          .statusText = Text("old status"),
          .failure = RequestFailure::kSend,
          .responseBody = SharedBytes(Bytes("old body"))};
}

TEST(WebRequestAnswerTest, ReturnsStatusHeaderBlockAndBody) {
  struct Case {
    const char* name;
    std::string answer;
    std::string statusText, headers;
    Bytes body;
    std::string result;
  } cases[] = {
      {"plain 200", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "200 OK",
       "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", "hello", "hello"},
      {"404 keeps its body and reason phrase",
       "HTTP/1.1 404 Nothing Here\r\nContent-Length: 4\r\n\r\ngone", "404 Nothing Here",
       "HTTP/1.1 404 Nothing Here\r\nContent-Length: 4\r\n\r\n", "gone", "gone"},
      {"the result stops at a zero byte", std::string("HTTP/1.1 200 OK\r\n\r\nab\0cd", 24),
       "200 OK", "HTTP/1.1 200 OK\r\n\r\n", Bytes("ab\0cd", 5), "ab"},
      {"304 states a length but carries no body",
       "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", "304 Not Modified",
       "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", "", ""},
      {"bare LF line ends come back as CRLF", "HTTP/1.1 200 OK\nX-A: 1\n\nbody", "200 OK",
       "HTTP/1.1 200 OK\r\nX-A: 1\r\n\r\n", "body", "body"},
      // Lengths that state nothing: the body is what came before the close.
      {"a length past 64 bits",
       "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\nbody", "200 OK",
       "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", "body", "body"},
      // The chunks are the length; the decoded body is shorter than the stated one.
      {"chunked with a Content-Length",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 100\r\n\r\n"
       "4\r\nbody\r\n0\r\n\r\n",
       "200 OK", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 100\r\n\r\n",
       "body", "body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(Raw(c.answer));
    WebResponse response = Preset();
    Text result = WebRequest({.url = Text(server.Url())}, response);
    EXPECT_EQ(response.statusText, Text(c.statusText));
    EXPECT_EQ(response.failure, std::nullopt);  // a status clears what was preset
    EXPECT_EQ(response.responseHeaders, Text(c.headers));
    EXPECT_EQ(response.responseBody, c.body);
    EXPECT_EQ(result, Text(c.result));
    EXPECT_EQ(response.redirectLocation, Text("/old"));
  }
}

TEST(WebRequestAnswerTest, LeavesInterimAnswersOut) {
  if (RunningUnderWine()) GTEST_SKIP() << "Wine's WinHTTP takes no answer after a 100 Continue";
  LoopbackServer server(
      Raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 1\r\n\r\nx"));
  WebResponse response;
  EXPECT_EQ(WebRequest({.url = Text(server.Url())}, response), Text("x"));
  EXPECT_EQ(response.statusText, Text("201 Created"));
  EXPECT_EQ(response.responseHeaders, Text("HTTP/1.1 201 Created\r\nContent-Length: 1\r\n\r\n"));
}

TEST(WebRequestAnswerTest, HeadReadsNoBody) {
  LoopbackServer server(Raw("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n"));
  WebResponse response;
  EXPECT_EQ(
      WebRequest({.url = Text(server.Url()), .method = kHttpHead, .timeoutSeconds = 5}, response),
      Text());
  EXPECT_EQ(response.statusText, Text("200 OK"));
  EXPECT_EQ(response.responseBody, "");
}

LoopbackServer::Handler RedirectingServer() {
  return [](const HttpRequest& request, Connection& c) {
    if (request.line.starts_with("GET /final "))
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nSet-Cookie: b=2\r\n\r\nfinal");
    else if (request.line.starts_with("GET /start "))
      c.Send(
          "HTTP/1.1 302 Found\r\nLocation: /final\r\nSet-Cookie: a=1\r\nContent-Length: 0\r\n"
          "Connection: close\r\n\r\n");
    else
      c.Send(
          "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\nConnection: "
          "close\r\n\r\n");
  };
}

TEST(WebRequestAnswerTest, FollowsRedirectsAndKeepsTheFinalAnswer) {
  LoopbackServer server(RedirectingServer());
  WebResponse response = Preset();
  Text result = WebRequest({.url = Text(server.Url("/start"))}, response);
  EXPECT_EQ(result, Text("final"));
  EXPECT_EQ(response.statusText, Text("200 OK"));
  EXPECT_EQ(response.responseHeaders,
            Text("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nSet-Cookie: b=2\r\n\r\n"));
  EXPECT_EQ(response.receivedCookies, Text("z=9b=2"));  // appended without a separator
  EXPECT_EQ(response.redirectLocation, Text("/old"));
  EXPECT_EQ(server.RequestCount(), 2);
}

// Every cookie a request carries, from all its Cookie lines, sorted: the
// platforms write the store's cookies and the caller's in lines of their own
// order and grouping.
std::set<std::string> CookiesSent(const HttpRequest& request) {
  std::set<std::string> cookies;
  std::size_t start = 0;
  for (std::size_t end; (end = request.headers.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    std::string line = request.headers.substr(start, end - start);
    if (!line.starts_with("Cookie: ")) continue;
    std::string value = line.substr(8);
    for (std::size_t from = 0, to; from < value.size(); from = to + 2) {
      to = std::min(value.find("; ", from), value.size());
      cookies.insert(value.substr(from, to - from));
    }
  }
  return cookies;
}

// Without cookies to send, the platform's own cookie store is off: a cookie
// set on the way reaches no later hop.
TEST(WebRequestAnswerTest, CookieStoreIsOffWhenNoCookiesAreSent) {
  LoopbackServer server(RedirectingServer());
  WebRequest({.url = Text(server.Url("/start")), .defaultHeaders = false});
  ASSERT_EQ(server.RequestCount(), 2);
  EXPECT_EQ(CookiesSent(server.Requests().back()), std::set<std::string>{});
}

// With cookies to send, the store stays on and carries a cookie set on the
// way to the next hop, next to the caller's.
TEST(WebRequestAnswerTest, CookieStoreRunsWhenCookiesAreSent) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's WinHTTP does not carry a cookie set by a redirect to the next hop";
  LoopbackServer server(RedirectingServer());
  WebRequest(
      {.url = Text(server.Url("/start")), .sendCookies = Text("z=0"), .defaultHeaders = false});
  ASSERT_EQ(server.RequestCount(), 2);
  EXPECT_EQ(CookiesSent(server.Requests().back()), (std::set<std::string>{"a=1", "z=0"}));
}

TEST(WebRequestAnswerTest, NoRedirectReturnsTheRedirectItself) {
  LoopbackServer server(RedirectingServer());
  WebResponse response;
  WebRequest({.url = Text(server.Url("/start")), .noRedirect = true}, response);
  EXPECT_EQ(response.statusText, Text("302 Found"));
  EXPECT_EQ(response.redirectLocation, Text("/final"));
  EXPECT_EQ(response.receivedCookies, Text("a=1"));
  EXPECT_EQ(server.RequestCount(), 1);
}

TEST(WebRequestAnswerTest, CollectsAndMergesCookies) {
  LoopbackServer server(
      Raw("HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/\r\nSet-Cookie: b=2\r\nContent-Length: "
          "0\r\n\r\n"));
  WebResponse plain;
  WebRequest({.url = Text(server.Url())}, plain);
  EXPECT_EQ(plain.receivedCookies, Text("a=1; b=2"));

  WebResponse merged;
  WebRequest({.url = Text(server.Url()), .sendCookies = Text("a=0; c=3")}, merged);
  EXPECT_EQ(merged.receivedCookies, Text("a=1; b=2; c=3"));

  WebResponse unmerged;
  WebRequest({.url = Text(server.Url()), .sendCookies = Text("a=0; c=3"), .mergeCookies = false},
             unmerged);
  EXPECT_EQ(unmerged.receivedCookies, Text("a=1; b=2"));
}

// A bare CR inside a server's header line reaches the response walk as it
// came; the cookie must end there, or the rest of the line goes out as a
// header line of its own when the cookies are sent back.
TEST(WebRequestAnswerTest, ACookieCarriesNoHeaderLineIntoTheNextRequest) {
  LoopbackServer setter(
      Raw("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\rX-Injected: yes\r\nContent-Length: 0\r\n\r\n"));
  WebResponse answer;
  WebRequest({.url = Text(setter.Url())}, answer);
  EXPECT_EQ(answer.receivedCookies.view().find_first_of("\r\n"), std::string_view::npos);

  LoopbackServer next(LoopbackServer::Reply("ok"));
  WebResponse response;
  WebRequest({.url = Text(next.Url()), .sendCookies = answer.receivedCookies}, response);
  ASSERT_EQ(next.RequestCount(), 1);
  EXPECT_EQ(next.Requests().front().Header("X-Injected"), "");
}

TEST(WebRequestAnswerTest, FailuresWriteTheirTextAndLeaveTheOtherOutputs) {
  struct Case {
    const char* name;
    std::string url;  // "{server}" stands for the server's address
    LoopbackServer::Handler handler;
    std::u8string failure;
  } cases[] = {
      {"not http", "ftp://127.0.0.1/", Raw(""), u8"701 解析URL地址失败!"},
      {"no scheme", "127.0.0.1/x", Raw(""), u8"701 解析URL地址失败!"},
      {"no host", "http://:80/", Raw(""), u8"701 解析URL地址失败!"},
      {"port out of range", "http://127.0.0.1:65536/", Raw(""), u8"701 解析URL地址失败!"},
      {"host curl cannot take", "http://bad host/", Raw(""), u8"701 解析URL地址失败!"},
      {"refused", test::RefusedUrl(), Raw(""), u8"711 发送请求失败!"},
      {"closed without a word", "{server}", Raw(""), u8"712 服务器未响应!"},
      {"redirected in circles", "{server}/loop", RedirectingServer(), u8"712 服务器未响应!"},
      {"a length of -1", "{server}", Raw("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nbody"),
       u8"712 服务器未响应!"},
      {"a length that is no number", "{server}",
       Raw("HTTP/1.1 200 OK\r\nContent-Length: many\r\n\r\nbody"), u8"712 服务器未响应!"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(c.handler);
    std::string url = c.url;
    if (url.starts_with("{server}")) url.replace(0, 8, server.Url(""));
    WebResponse response = Preset();
    EXPECT_EQ(WebRequest({.url = Text(url), .timeoutSeconds = 5}, response), Text());
    EXPECT_EQ(response.statusText, GbkText(c.failure));
    EXPECT_EQ(response.failure ? FailureText(*response.failure) : Text(), GbkText(c.failure));
    EXPECT_EQ(response.receivedCookies, Text("z=9"));
    EXPECT_EQ(response.responseHeaders, Text("old headers"));
    EXPECT_EQ(response.redirectLocation, Text("/old"));
    EXPECT_EQ(response.responseBody, "old body");
  }
}

TEST(WebRequestAnswerTest, HeaderBlockCutShortIsNoAnswer) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's WinHTTP takes a header block cut short for a whole one";
  LoopbackServer server(Raw("HTTP/1.1 200 OK\r\nContent-Le"));
  WebResponse response = Preset();
  EXPECT_EQ(WebRequest({.url = Text(server.Url()), .timeoutSeconds = 5}, response), Text());
  EXPECT_EQ(response.statusText, GbkText(u8"712 服务器未响应!"));
  EXPECT_EQ(response.responseHeaders, Text("old headers"));
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(WebRequestAnswerTest, ServerThatNeverAnswersTimesOut) {
  LoopbackServer server([](const HttpRequest&, Connection& c) { c.Stall(60000); });
  WebResponse response;
  auto start = std::chrono::steady_clock::now();
  WebRequest({.url = Text(server.Url()), .timeoutSeconds = 1}, response);
  double seconds = SecondsSince(start);
  EXPECT_EQ(response.statusText, GbkText(u8"712 服务器未响应!"));
  // It waits for the time-out, and it does not wait for the 30 s default.
  EXPECT_GE(seconds, 0.9);
  EXPECT_LT(seconds, 15.0);
}

// A body that breaks off: the read failure stands in statusText, and the
// headers and the bytes that came are kept.
TEST(WebRequestAnswerTest, BrokenBodyKeepsTheBytesReadSoFar) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
  // Believed, it would have to be reserved before the first byte lands.
  const std::string terabyte = "HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n";
  const std::string part(400, 'x');
  struct Case {
    const char* name;
    const std::string& head;
    LoopbackServer::Handler handler;
  } cases[] = {
      {"connection cut", head, Raw(head + part)},
      {"connection stalls", head,
       [&](const HttpRequest&, Connection& c) {
         c.Send(head + part);
         c.Stall(60000);
       }},
      {"a terabyte announced, connection cut", terabyte, Raw(terabyte + part)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(c.handler);
    WebResponse response;
    Text result = WebRequest({.url = Text(server.Url()), .timeoutSeconds = 1}, response);
    EXPECT_EQ(response.statusText, GbkText(u8"713 读取数据失败!"));
    EXPECT_EQ(response.failure, RequestFailure::kRead);
    EXPECT_EQ(response.responseHeaders, Text(c.head));
    EXPECT_EQ(response.responseBody, part);
    EXPECT_EQ(result, Text(part));
  }
}

// Past 64 MiB a body with a length grows to it at once, one without grows in
// blocks that are joined at the end; either way every byte lands in order.
TEST(WebRequestAnswerTest, ReadsAHundredMegabyteBody) {
  std::string body(100 << 20, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  const struct {
    const char* name;
    bool chunked;
  } cases[] = {{"with its length", false}, {"chunked", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&](const HttpRequest&, Connection& connection) {
      if (!c.chunked) {
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\n\r\n");
        connection.Send(body);
        return;
      }
      connection.Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
      // Pieces of an odd size, so that blocks end inside them.
      const std::size_t piece = 3'000'017;
      for (std::size_t at = 0; at < body.size(); at += piece) {
        std::string_view part = std::string_view(body).substr(at, piece);
        char sizeLine[32];
        std::snprintf(sizeLine, sizeof sizeLine, "%zx\r\n", part.size());
        if (!connection.Send(sizeLine) || !connection.Send(part) || !connection.Send("\r\n"))
          return;
      }
      connection.Send("0\r\n\r\n");
    });
    WebResponse response;
    Text result = WebRequest({.url = Text(server.Url())}, response);
    EXPECT_EQ(response.statusText, Text("200 OK"));
    EXPECT_TRUE(response.responseBody == body);
    EXPECT_EQ(result.size(), static_cast<int>(body.size()));
    // Nothing to decode: the result and the body are the same bytes.
    EXPECT_EQ(result.view().data(), response.responseBody.view().data());
  }
}

class ProcessEventsTest : public testing::Test {
 protected:
  void TearDown() override { InstallEventLoop({}); }
};

TEST_F(ProcessEventsTest, RunsAfterEachHeaderLineAfterDecodingAndBeforeReturn) {
  int calls = 0;
  InstallEventLoop({[&] { ++calls; }, {}, {}});
  LoopbackServer server(Raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-A: 1\r\n\r\nok"));
  WebRequest({.url = Text(server.Url())});
  EXPECT_EQ(calls, 4 + 1 + 1);  // four lines (the empty one included), decoding, return

  calls = 0;
  WebRequest({.url = Text("nonsense")});
  EXPECT_EQ(calls, 1);
}

// Handlers that run inside the hook may make requests of their own.
TEST_F(ProcessEventsTest, NestedRequestsDoNotDisturbTheOuterOne) {
  LoopbackServer outer(LoopbackServer::Reply("outer"));
  LoopbackServer inner(LoopbackServer::Reply("inner"));
  Text nested;
  bool entered = false;
  EventLoop loop;
  loop.processPending = [&] {
    if (entered) return;
    entered = true;
    nested = WebRequest({.url = Text(inner.Url())});
  };
  InstallEventLoop(loop);
  WebResponse response;
  EXPECT_EQ(WebRequest({.url = Text(outer.Url())}, response), Text("outer"));
  EXPECT_EQ(response.responseBody, "outer");
  EXPECT_EQ(nested, Text("inner"));
}

}  // namespace
}  // namespace velmora
