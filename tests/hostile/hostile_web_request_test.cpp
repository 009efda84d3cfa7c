// WebRequest against servers that misbehave on purpose. Every call ends
// within its bound with a failure text or the answer as it came; the cases
// that the engine's own tests already hold (a silent server, a header block
// or body cut short, a redirect loop) are listed in docs/hostile-servers.md.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "gzip_body.h"
#include "hostile_answers.h"
#include "http/web_request.h"
#include "loopback_server.h"
#include "text/charset.h"
#include "text_printer.h"

namespace velmora {
namespace {

namespace hostile = test::hostile;
using test::LoopbackServer;

using Clock = std::chrono::steady_clock;

const std::string kJson = R"({"code":200,"data":{"url":"http://127.0.0.1/a.mp3"}})";

std::string Answer(const std::string& head, const std::string& body) {
  return "HTTP/1.1 200 OK\r\n" + head + "Content-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

struct Outcome {
  Text result;
  WebResponse response;
  double seconds;
};

Outcome Ask(const LoopbackServer& server, WebRequestInput input = {}) {
  if (input.url.empty()) input.url = Text(server.Url("/p"));
  if (input.timeoutSeconds == 0) input.timeoutSeconds = 2;
  Outcome outcome;
  outcome.response.responseBody = SharedBytes(Bytes("preset"));
  auto start = Clock::now();
  outcome.result = WebRequest(input, outcome.response);
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return outcome;
}

const Text& NoAnswer() {
  static const Text text = GbkText(u8"712 服务器未响应!");
  return text;
}
const Text& ReadFailed() {
  static const Text text = GbkText(u8"713 读取数据失败!");
  return text;
}

// The answer never becomes a result: a failure text, no body handed out.
TEST(HostileWebRequestTest, AnswersThatAreNoHttpFailWithoutAResult) {
  struct Case {
    const char* name;
    LoopbackServer::Handler handler;
    double boundSeconds;
  } cases[] = {
      {"status line, then a stall", hostile::StatusLineThenStall(), 5},
      {"a 1 MB header line", hostile::Raw(hostile::HugeHeaderLine(1 << 20, kJson)), 5},
      {"garbage instead of HTTP", hostile::Raw(hostile::Garbage(64 << 10)), 5},
      {"a connection reset at once", hostile::ResetsAtOnce(), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(c.handler);
    Outcome o = Ask(server);
    EXPECT_EQ(o.result, Text());
    EXPECT_EQ(o.response.statusText, NoAnswer());
    EXPECT_EQ(o.response.responseBody, "preset");
    EXPECT_LT(o.seconds, c.boundSeconds);
    std::printf("[measured] %s: %.2f s\n", c.name, o.seconds);
  }
}

// A body that breaks the framing is a read failure; what came before the
// break is kept and the call still ends.
TEST(HostileWebRequestTest, BrokenFramingIsAReadFailureKeepingWhatCame) {
  struct Case {
    const char* name;
    std::string answer;
    std::string body;  // what is handed out
  } cases[] = {
      {"a chunk size that is no number", hostile::BadChunk("zz", kJson), ""},
      {"a negative chunk size", hostile::BadChunk("-5", kJson), ""},
      {"a chunk size past 64 bits", hostile::BadChunk("1ffffffffffffffff", kJson), ""},
      {"a chunk longer than what comes", hostile::BadChunk("ffff", kJson), kJson + "\r\n0\r\n\r\n"},
      {"a terabyte announced, 5 bytes sent",
       "HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\nhello", "hello"},
      {"the largest length there is, 5 bytes sent",
       "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\nhello", "hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(hostile::Raw(c.answer));
    Outcome o = Ask(server);
    EXPECT_EQ(o.response.statusText, ReadFailed());
    EXPECT_EQ(o.response.responseBody, c.body);
    EXPECT_EQ(o.result, Text(c.body));
    EXPECT_LT(o.seconds, 5);
    std::printf("[measured] %s: %.2f s\n", c.name, o.seconds);
  }
}

// A Content-Length beyond any number counts as none: the body is read to
// the close.
TEST(HostileWebRequestTest, ALengthBeyondAnyNumberCountsAsNone) {
  LoopbackServer server(
      hostile::Raw("HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nhello"));
  Outcome o = Ask(server);
  EXPECT_EQ(o.response.statusText, Text("200 OK"));
  EXPECT_EQ(o.result, Text("hello"));
  EXPECT_LT(o.seconds, 5);
}

// A redirect anywhere but to a web page is not followed: it is the answer.
TEST(HostileWebRequestTest, RedirectsToOtherSchemesAreTheAnswer) {
  for (const char* location : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/1",
                               "FILE:///etc/passwd", "javascript:alert(1)"}) {
    SCOPED_TRACE(location);
    LoopbackServer server(hostile::RedirectsTo(location));
    Outcome o = Ask(server);
    EXPECT_EQ(o.response.statusText, Text("302 Found"));
    EXPECT_EQ(o.response.redirectLocation, Text(location));
    EXPECT_EQ(o.result, Text("moved"));
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_LT(o.seconds, 5);
  }
}

// Ten thousand cookies are collected, merged with the ones sent, and the
// call ends soon; curl's own cookie store takes only its first few.
TEST(HostileWebRequestTest, TenThousandCookiesAreCollected) {
  LoopbackServer server(hostile::Raw(hostile::ManySetCookieLines(10000, kJson)));
  Outcome o = Ask(server, {.sendCookies = Text("c0=old; kept=1")});
  EXPECT_EQ(o.response.statusText, Text("200 OK"));
  EXPECT_EQ(o.result, Text(kJson));
  std::string cookies = o.response.receivedCookies.bytes();
  EXPECT_NE(cookies.find("kept=1"), std::string::npos);
  EXPECT_NE(cookies.find("c9999=9999"), std::string::npos);
  EXPECT_EQ(cookies.find("c0=old"), std::string::npos);
  EXPECT_LT(o.seconds, 20);
  std::printf("[measured] 10000 cookies: %.2f s, %zu bytes of cookies\n", o.seconds,
              cookies.size());
}

// Asked for no encoding, a gzip body comes back as it was sent.
TEST(HostileWebRequestTest, AGzipBodyNotAskedForStaysAsItCame) {
  std::string gz = test::Gzip(kJson);
  LoopbackServer server(hostile::Raw(Answer("Content-Encoding: gzip\r\n", gz)));
  Outcome o = Ask(server);
  EXPECT_EQ(o.response.statusText, Text("200 OK"));
  EXPECT_EQ(o.response.responseBody, gz);
  EXPECT_EQ(o.result, Text(gz.substr(0, gz.find('\0'))));  // the result ends at a zero byte
  EXPECT_LT(o.seconds, 5);
}

}  // namespace
}  // namespace velmora
