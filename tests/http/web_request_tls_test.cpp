// WebRequest against a real TLS endpoint, openssl s_server, with bad
// certificates.
#include <gtest/gtest.h>

#include <string>

#include "http/web_request.h"
#include "loopback_server.h"
#include "text_printer.h"
#include "tls_server.h"

namespace velmora {
namespace {

using test::Connection;
using test::HttpRequest;
using test::LoopbackServer;
using test::TlsServer;

// Every certificate error is ignored: none of these stops the request.
TEST(WebRequestTlsTest, IgnoresCertificateErrors) {
  for (const char* certificate : {"self_signed", "expired", "wrong_host"}) {
    SCOPED_TRACE(certificate);
    TlsServer server(certificate);
    EXPECT_TRUE(server.ready());
    WebResponse response;
    Text body = WebRequest({.url = Text(server.Url("page.http")), .timeoutSeconds = 10}, response);
    EXPECT_EQ(response.statusText, Text("200 ok"));
    EXPECT_EQ(body, Text("<HTML>ok</HTML>"));
  }
}

// From plain http to https is no step down: the redirect is followed.
TEST(WebRequestTlsTest, FollowsARedirectFromHttpToHttps) {
  TlsServer secure("self_signed");
  ASSERT_TRUE(secure.ready());
  LoopbackServer plain([&](const HttpRequest&, Connection& c) {
    c.Send("HTTP/1.1 302 Found\r\nLocation: " + secure.Url("page.http") +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });
  WebResponse response;
  Text body = WebRequest({.url = Text(plain.Url("/start")), .timeoutSeconds = 10}, response);
  EXPECT_EQ(response.statusText, Text("200 ok"));
  EXPECT_EQ(body, Text("<HTML>ok</HTML>"));
}

}  // namespace
}  // namespace velmora
