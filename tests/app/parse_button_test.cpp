/*
 * Tests ResolveMusicLink against a loopback HTTP server and a FakeWindowView. Each test fills the
 * view's input and output, calls ResolveMusicLink with the server's host, then checks three
 * things: the request line the server got, the view's output box, and the hint and notices left on
 * the view. The cases cover how the song id is taken from the input, how the address is cut from
 * the answer, what each kind of failure leaves behind, and that empty input sends nothing.
 */
#include "app/parse_button.h"

#include <gtest/gtest.h>

#include <optional>

#include "fake_window_view.h"
#include "loopback_server.h"
#include "text/charset.h"

namespace velmora {
namespace {

using test::FakeWindowView;
using test::LoopbackServer;

// A successful answer; its url is what every passing case expects to find in the output box.
const std::string kAnswer =
    R"({"code":200,"msg":"success","data":{"url":"http://music.example/x.mp3"}})";

// The hint for a message the service gave in its own words.
Text FromService(const Text& message) { return GbkText(u8"服务返回：") + message; }

TEST(ResolveMusicLinkTest, SongIdComesFromTheInputAsTyped) {
  LoopbackServer server(LoopbackServer::Reply(kAnswer));
  struct Case {
    std::string input, requestedId;
  } cases[] = {
      {"215257", "215257"},
      {"https://www.kuwo.cn/play_detail/215257", "215257"},
      {"https://www.kuwo.cn/play_detail/215257?from=x", "215257?from=x"},
      {"play_detail/1/play_detail/2", "2"},                              // the last marker counts
      {"https://x/PLAY_DETAIL/215257", "https://x/PLAY_DETAIL/215257"},  // case matters
      {"https://x/play_detail/", ""},
      {" 215257 ", "%20215257%20"},  // blanks are kept; the engine escapes them
      {"215257#x", "215257%23x"},    // a "#" cuts nothing off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    FakeWindowView view;
    view.input = Text(c.input);
    // One server serves every case, so the count is taken per case; each call must send exactly
    // one request.
    int before = server.RequestCount();
    ResolveMusicLink(view, Text(server.Host()));
    EXPECT_EQ(server.RequestCount(), before + 1);
    // Guards Requests().back(), so a call that sent nothing fails the count check above rather
    // than reading an empty list.
    if (server.RequestCount() > before) {
      EXPECT_EQ(server.Requests().back().line,
                "GET /api/v1/www/music/playUrl?mid=" + c.requestedId + "&type=dabai HTTP/1.1");
    }
    EXPECT_EQ(view.output.bytes(), "http://music.example/x.mp3");
  }
}

TEST(ResolveMusicLinkTest, AddressIsCutBetweenTheMarkers) {
  struct Case {
    std::string answer, address;
  } cases[] = {
      {kAnswer, "http://music.example/x.mp3"},
      {R"({"url":"A"}{"url":"B"})", "A"},
      {R"({"url":"A)", ""},
      {R"({"code":-1,"msg":"fail"})", ""},
      {R"({"url":"http:\/\/x\/a.mp3"})", R"(http:\/\/x\/a.mp3)"},  // escapes stay
  };
  for (const auto& c : cases) {
    // The server answers with status 500, and the address is still taken, so the status line is
    // not what decides success. For {"url":"A there is no closing quote, so the old output is
    // replaced by an empty one.
    LoopbackServer server(LoopbackServer::Reply(c.answer, "500 Internal Server Error"));
    FakeWindowView view;
    view.input = Text("1");
    view.output = Text("old");
    ResolveMusicLink(view, Text(server.Host()));
    EXPECT_EQ(view.output.bytes(), c.address) << c.answer;
  }
}

// Nothing listens on a free port, so the connection fails; the output is emptied and no notice is
// raised.
TEST(ResolveMusicLinkTest, ServiceDownClearsTheOutputSilently) {
  FakeWindowView view;
  view.input = Text("215257");
  view.output = Text("old");
  ResolveMusicLink(view, Text(test::LoopbackHost(test::FreeLoopbackPort())));
  EXPECT_TRUE(view.output.empty());
  EXPECT_TRUE(view.notices.empty());
}

// Each failed answer empties the box and says why in its hint; the next
// success clears the hint again.
TEST(ResolveMusicLinkTest, FailureShowsItsReasonAsTheOutputHint) {
  using Handler = LoopbackServer::Handler;
  struct Case {
    const char* what;
    std::optional<Handler> service;  // none: nothing listens
    Text hint;
  } cases[] = {
      {"no connection", std::nullopt, GbkText(u8"711 发送请求失败!")},
      {"a cut-short body",
       [](const test::HttpRequest&, test::Connection& c) {
         // The header promises 90 bytes but fewer arrive before the connection closes, which gives
         // the 713 read failure rather than a parse failure.
         c.Send("HTTP/1.1 200 OK\r\nContent-Length: 90\r\n\r\n{\"url\":\"http://music.exa");
       },
       GbkText(u8"713 读取数据失败!")},
      {"the service refuses",
       LoopbackServer::Reply(R"({"success":false,"message":"CSRF Token Not Found!","now":"1"})"),
       FromService(Text("CSRF Token Not Found!"))},
      {"an error code with its message",
       LoopbackServer::Reply(R"({"code":500,"msg":"\u8bf7\u6c42\u5931\u8d25","data":null})"),
       FromService(GbkText(u8"请求失败"))},
      {"an answer without the marker", LoopbackServer::Reply(R"({"code":200,"msg":"success"})"),
       GbkText(u8"返回结果中没有播放地址")},
  };
  for (const auto& c : cases) {
    std::optional<LoopbackServer> server;
    if (c.service) server.emplace(*c.service);
    // With no handler, the same free-port host as in the service-down test stands in for a service
    // that is down.
    Text host = server ? Text(server->Host()) : Text(test::LoopbackHost(test::FreeLoopbackPort()));
    FakeWindowView view;
    view.input = Text("215257");
    view.output = Text("old");
    ResolveMusicLink(view, host);
    EXPECT_TRUE(view.output.empty()) << c.what;
    EXPECT_EQ(view.placeholder, c.hint) << c.what;

    // The same view is reused, so this checks that a later success both refills the output and
    // clears the hint the failure left.
    LoopbackServer working(LoopbackServer::Reply(kAnswer));
    ResolveMusicLink(view, Text(working.Host()));
    EXPECT_EQ(view.output.bytes(), "http://music.example/x.mp3") << c.what;
    EXPECT_TRUE(view.placeholder.empty()) << c.what;
  }
}

// With the input left empty, only the notice is raised: the output keeps its text and the server
// sees no request.
TEST(ResolveMusicLinkTest, EmptyInputShowsTheMessageOnceAndSendsNothing) {
  LoopbackServer server(LoopbackServer::Reply(kAnswer));
  FakeWindowView view;
  view.output = Text("kept");
  ResolveMusicLink(view, Text(server.Host()));
  ASSERT_EQ(view.notices.size(), 1u);
  EXPECT_EQ(view.notices[0], GbkText(u8"请输入酷我音乐的音乐ID或音乐链接"));
  EXPECT_EQ(view.output.bytes(), "kept");
  EXPECT_EQ(server.RequestCount(), 0);
}

}  // namespace
}  // namespace velmora
