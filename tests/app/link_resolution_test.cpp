/*
 * Tests ResolveMusicLink and the browser buttons against a FakeWindowView, with a loopback HTTP
 * server as the service host. The resolver takes the song id from the input box and sends one GET
 * to the playUrl path with that id and type=dabai. It then writes into the output box whatever
 * lies between the url markers of the answer, or nothing. The server's request count shows when
 * nothing is sent.
 */
#include "app/link_resolution.h"

#include <gtest/gtest.h>

#include "app/browser_buttons.h"
#include "fake_window_view.h"
#include "loopback_server.h"
#include "text/charset.h"

namespace velmora {
namespace {

using test::FakeWindowView;
using test::LoopbackServer;

// A well-formed answer; only its url field should reach the output box.
const std::string kAnswer =
    R"({"code":200,"msg":"success","data":{"url":"http://music.example/x.mp3"}})";

// The resolver is given host:port, so a loopback address with the server's port reaches this
// server.
Text HostOf(const LoopbackServer& server) {
  return Text("127.0.0.1:" + std::to_string(server.port()));
}

TEST(ResolveMusicLinkTest, SongIdComesFromTheInputAsTyped) {
  LoopbackServer server(LoopbackServer::Reply(kAnswer));
  // The id is the text after the last lowercase play_detail/, or the whole input when that marker
  // is absent. Nothing is trimmed after it, and characters a URL cannot carry raw are
  // percent-escaped in the request line.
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
    FakeWindowView view;
    view.input = Text(c.input);
    // One server serves every case, so the count is taken before each call.
    int before = server.RequestCount();
    ResolveMusicLink(view, HostOf(server));
    // Exactly one request per call, even when the id is empty.
    ASSERT_EQ(server.RequestCount(), before + 1) << c.input;
    EXPECT_EQ(server.Requests().back().line,
              "GET /api/v1/www/music/playUrl?mid=" + c.requestedId + "&type=dabai HTTP/1.1")
        << c.input;
    EXPECT_EQ(view.output.bytes(), "http://music.example/x.mp3") << c.input;
  }
}

TEST(ResolveMusicLinkTest, AddressIsCutBetweenTheMarkers) {
  // The address runs from the first url marker to the next quote. With no closing quote or no
  // marker the box is emptied, and JSON escapes are not undone.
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
    // Each answer comes with status 500, so the body is read whatever the status.
    LoopbackServer server(LoopbackServer::Reply(c.answer, "500 Internal Server Error"));
    FakeWindowView view;
    view.input = Text("1");
    // Starts as old in every case, so an empty result shows the box was cleared rather than left
    // alone.
    view.output = Text("old");
    ResolveMusicLink(view, HostOf(server));
    EXPECT_EQ(view.output.bytes(), c.address) << c.answer;
  }
}

TEST(ResolveMusicLinkTest, ServiceDownClearsTheOutputSilently) {
  FakeWindowView view;
  view.input = Text("215257");
  view.output = Text("old");
  // Nothing listens on this port, so the request fails; the box is cleared and no notice is shown.
  ResolveMusicLink(view, Text("127.0.0.1:" + std::to_string(test::FreeLoopbackPort())));
  EXPECT_TRUE(view.output.empty());
  EXPECT_TRUE(view.notices.empty());
}

TEST(ResolveMusicLinkTest, EmptyInputShowsTheMessageOnceAndSendsNothing) {
  LoopbackServer server(LoopbackServer::Reply(kAnswer));
  FakeWindowView view;
  view.output = Text("kept");
  ResolveMusicLink(view, HostOf(server));
  ASSERT_EQ(view.notices.size(), 1u);
  // The notice is compared in GBK, the form the view is given.
  EXPECT_EQ(view.notices[0], GbkText(u8"请输入酷我音乐的音乐ID或音乐链接"));
  EXPECT_EQ(view.output.bytes(), "kept");
  EXPECT_EQ(server.RequestCount(), 0);
}

TEST(BrowserButtonsTest, HandWebAddressesOverUnchanged) {
  for (const char* address : {"http://x/a b ", "HTTPS://x/%E6?q=1#f"}) {
    FakeWindowView view;
    view.output = Text(address);
    OpenAddressInBrowser(view);
    ASSERT_EQ(view.opened.size(), 1u);
    EXPECT_EQ(view.opened[0].bytes(), address);
    EXPECT_TRUE(view.notices.empty());
  }
  FakeWindowView view;
  OpenServiceHomePage(view, Text("www.kuwo.cn"));
  ASSERT_EQ(view.opened.size(), 1u);
  EXPECT_EQ(view.opened[0].bytes(), "https://www.kuwo.cn");
}

TEST(BrowserButtonsTest, AnythingElseOpensNothingAndSaysSo) {
  for (const char* text : {"", " http://x/", "file:///etc/passwd", "javascript:alert(1)",
                           "www.kuwo.cn/x.mp3", "http:/x", "http://x/\r\nLocation: y"}) {
    FakeWindowView view;
    view.output = Text(text);
    OpenAddressInBrowser(view);
    EXPECT_TRUE(view.opened.empty()) << text;
    // Exactly one notice per rejected text, and no open.
    ASSERT_EQ(view.notices.size(), 1u) << text;
    EXPECT_EQ(view.notices[0], GbkText(u8"没有可打开的网址"));
  }
}

}  // namespace
}  // namespace velmora
