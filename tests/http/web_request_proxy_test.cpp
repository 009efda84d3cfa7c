// WebRequest through a real proxy: tinyproxy with basic authentication.
// A plain-http request names it as "http=" + proxy, a secure one as given.
#include <gtest/gtest.h>

#include <string>

#include "http/web_request.h"
#include "loopback_server.h"
#include "running_under_wine.h"
#include "text_printer.h"
#include "tiny_proxy.h"
#include "tls_server.h"

namespace velmora {
namespace {

using test::LoopbackServer;

// Each case is a request to the same loopback server through a tinyproxy that demands the user
// velmora with the password s3cret.
TEST(WebRequestProxyTest, PassesRequestsWithTheRightCredentialsOnly) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's WinHTTP fails the \"http=host:port\" proxy form with 12007";
  test::TinyProxy proxy("velmora", "s3cret");
  // Without a running proxy every case would fail for a reason of its own, so the test stops here.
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
    // The server's count runs on across cases, so only the difference from this count belongs to
    // the current case.
    int before = server.RequestCount();
    WebResponse response;
    Text body = WebRequest({.url = Text(server.Url("/via-proxy")),
                            .proxy = Text(proxy.Address()),
                            .proxyUserName = Text(c.user),
                            .proxyPassword = Text(c.password),
                            .timeoutSeconds = 10},
                           response);
    // A refused request still gets an HTTP answer, the proxy's own: 401 for a wrong password and
    // 407 for none, not a failure text.
    EXPECT_EQ(response.statusText, Text(c.statusText));
    EXPECT_EQ(server.RequestCount() - before, c.requestsReachingServer);
    if (c.requestsReachingServer) {
      EXPECT_EQ(body, Text("through"));
    }
  }
}

TEST(WebRequestProxyTest, TunnelsHttpsThroughTheNamedProxy) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's WinHTTP gets no answer through tinyproxy's tunnel to a loopback TLS "
                    "server (711, or 712 when the target is named localhost)";
  test::TinyProxy proxy("velmora", "s3cret");
  ASSERT_TRUE(proxy.ready());
  // The self-signed certificate still has to let the request through the proxy's tunnel for the
  // expectations below to hold.
  test::TlsServer server("self_signed");
  ASSERT_TRUE(server.ready());
  WebResponse response;
  Text body = WebRequest({.url = Text(server.Url("page.http")),
                          .proxy = Text(proxy.Address()),
                          .proxyUserName = Text("velmora"),
                          .proxyPassword = Text("s3cret"),
                          .timeoutSeconds = 10},
                         response);
  // The lowercase "ok" is in page.http itself, which TlsServer sends byte for byte, status line
  // included.
  EXPECT_EQ(response.statusText, Text("200 ok"));
  EXPECT_EQ(body, Text("<HTML>ok</HTML>"));
}

}  // namespace
}  // namespace velmora
