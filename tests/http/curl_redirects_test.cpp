// The Linux engine's own redirect following, hop by hop on one curl handle,
// against loopback servers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/web_request.h"
#include "loopback_server.h"

namespace velmora {
namespace {

using test::Connection;
using test::HttpRequest;
using test::LoopbackServer;

// Answers with raw bytes, whatever was asked.
LoopbackServer::Handler Raw(std::string bytes) {
  return [bytes](const HttpRequest&, Connection& c) { c.Send(bytes); };
}

// What each hop of a redirect sends: the method turns into GET where
// browsers turn it, and what belongs to the request's own host (server
// credentials, the Authorization, Cookie and Host lines) stays there.
TEST(CurlRedirectsTest, HopsSendWhatIsTheirs) {
  struct Case {
    const char* name;
    int method;
    std::string status;
    bool elsewhere;  // the target is another port
    std::string secondLine, secondBody;
    bool credentials;
  } cases[] = {
      {"302 after POST", kHttpPost, "302 Found", false, "GET /final HTTP/1.1", "", true},
      {"301 after POST", kHttpPost, "301 Moved Permanently", false, "GET /final HTTP/1.1", "",
       true},
      {"303 after PUT", kHttpPut, "303 See Other", false, "GET /final HTTP/1.1", "", true},
      {"302 after PUT", kHttpPut, "302 Found", false, "PUT /final HTTP/1.1", "a=1", true},
      {"307 after POST", kHttpPost, "307 Temporary Redirect", false, "POST /final HTTP/1.1", "a=1",
       true},
      {"to another port", kHttpGet, "302 Found", true, "GET /final HTTP/1.1", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer other(Raw("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nother"));
    std::string target = c.elsewhere ? other.Url("/final") : "/final";
    LoopbackServer home([&](const HttpRequest& request, Connection& conn) {
      if (request.line.starts_with("GET /final ") || request.line.starts_with("POST /final ") ||
          request.line.starts_with("PUT /final "))
        conn.Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nhome");
      else
        conn.Send("HTTP/1.1 " + c.status + "\r\nLocation: " + target +
                  "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    });
    WebRequest({.url = Text(home.Url("/start")),
                .method = c.method,
                .bodyText = Text(c.method == kHttpGet ? "" : "a=1"),
                .sendCookies = Text("s=1"),
                .extraHeaders = Text("Host: named.invalid\r\nAuthorization: Bearer t"),
                .userName = Text("u"),
                .password = Text("p"),
                .timeoutSeconds = 10});
    std::vector<HttpRequest> requests = home.Requests();
    for (const HttpRequest& r : other.Requests()) requests.push_back(r);
    ASSERT_EQ(requests.size(), 2u);
    const HttpRequest& second = requests[1];
    EXPECT_EQ(second.line, c.secondLine);
    EXPECT_EQ(second.body, c.secondBody);
    EXPECT_EQ(requests[0].Header("Host"), "named.invalid");
    EXPECT_EQ(second.Header("Host") == "named.invalid", c.credentials);
    EXPECT_EQ(second.Header("Cookie") == "s=1", c.credentials);
    EXPECT_EQ(second.Header("Authorization").empty(), !c.credentials);
  }
}

}  // namespace
}  // namespace velmora
