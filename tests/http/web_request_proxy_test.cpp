// WebRequest through a real proxy: tinyproxy with basic authentication.
#include <gtest/gtest.h>

#include <string>

#include "http/web_request.h"
#include "loopback_server.h"
#include "text_printer.h"
#include "tiny_proxy.h"

namespace velmora {
namespace {

using test::LoopbackServer;

TEST(WebRequestProxyTest, PassesRequestsWithTheRightCredentialsOnly) {
  test::TinyProxy proxy("velmora", "s3cret");
  ASSERT_TRUE(proxy.ready());
  LoopbackServer server(LoopbackServer::Reply("through"));
  struct Case {
    const char *name, *user, *password;
    const char* statusText;
    int requestsReachingServer;
  } cases[] = {
      {"right credentials", "velmora", "s3cret", "200 OK", 1},
      {"wrong password", "velmora", "wrong", "401 Unauthorized", 0},  // tinyproxy's answer
      {"no credentials", "", "", "407 Proxy Authentication Required", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int before = server.RequestCount();
    WebResponse response;
    Text body = WebRequest({.url = Text(server.Url("/via-proxy")),
                            .proxy = Text(proxy.Address()),
                            .proxyUserName = Text(c.user),
                            .proxyPassword = Text(c.password),
                            .timeoutSeconds = 10},
                           response);
    EXPECT_EQ(response.statusText, Text(c.statusText));
    EXPECT_EQ(server.RequestCount() - before, c.requestsReachingServer);
    if (c.requestsReachingServer) {
      EXPECT_EQ(body, Text("through"));
    }
  }
}

}  // namespace
}  // namespace velmora
