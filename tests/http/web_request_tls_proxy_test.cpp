// WebRequest against real helpers: openssl s_server with bad certificates
// and with prepared answers, and tinyproxy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "child_process.h"
#include "http/web_request.h"
#include "loopback_server.h"
#include "text_printer.h"
#include "tiny_proxy.h"

namespace velmora {
namespace {

using test::ChildProcess;
using test::FreeLoopbackPort;
using test::LoopbackServer;

const std::string kTlsDir = VELMORA_TEST_DATA "/http/tls/";

std::string Answer(const std::string& status, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string RedirectTo(const std::string& target, const std::string& body = "") {
  return Answer("302 Found", "Location: " + target + "\r\n", body);
}

// openssl s_server answering GET /name with the file name, a whole HTTP
// answer, from a folder of its own.
class TlsAnswers {
 public:
  explicit TlsAnswers(const std::map<std::string, std::string>& answers)
      : port_(FreeLoopbackPort()) {
    char pattern[] = "/tmp/velmora_tls_answers_XXXXXX";
    directory_ = ::mkdtemp(pattern);
    for (const auto& [name, answer] : answers)
      std::ofstream(directory_ + "/" + name, std::ios::binary) << answer;
    server_.emplace(
        std::vector<std::string>{"sh", "-c",
                                 "cd '" + directory_ +
                                     "' && exec openssl s_server -quiet -HTTP "
                                     "-accept 127.0.0.1:" +
                                     std::to_string(port_) + " -cert '" + kTlsDir +
                                     "self_signed.pem' -key '" + kTlsDir + "self_signed.key'"},
        port_);
  }
  ~TlsAnswers() {
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  TlsAnswers(const TlsAnswers&) = delete;
  TlsAnswers& operator=(const TlsAnswers&) = delete;

  bool ready() const { return server_ && server_->ready(); }
  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int port_;
  std::string directory_;
  std::optional<ChildProcess> server_;
};

// Every certificate error is ignored: none of these stops the request.
TEST(WebRequestTlsTest, IgnoresCertificateErrors) {
  for (const char* certificate : {"self_signed", "expired", "wrong_host"}) {
    SCOPED_TRACE(certificate);
    int port = FreeLoopbackPort();
    ChildProcess server(
        {"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert",
         kTlsDir + certificate + ".pem", "-key", kTlsDir + certificate + ".key", "-www"},
        port);
    ASSERT_TRUE(server.ready());
    WebResponse response;
    Text body = WebRequest(
        {.url = Text("https://127.0.0.1:" + std::to_string(port) + "/"), .timeoutSeconds = 10},
        response);
    EXPECT_EQ(response.statusText, Text("200 ok"));  // s_server's own status line
    EXPECT_TRUE(body.view().starts_with("<HTML>")) << body.view();
  }
}

// A redirect from https to plain http is not followed: the answer is the
// redirect itself, exactly as with redirects off. The other way is followed.
TEST(WebRequestRedirectTest, NeverLeavesHttpsForPlainHttp) {
  LoopbackServer plain(LoopbackServer::Reply("plain"));
  TlsAnswers tls({{"to_plain", RedirectTo(plain.Url("/plain"), "moved")},
                  {"to_secure", RedirectTo("/final")},
                  {"final", Answer("200 OK", "", "secure")}});
  ASSERT_TRUE(tls.ready());
  LoopbackServer toSecure([&](const test::HttpRequest&, test::Connection& c) {
    c.Send(RedirectTo(tls.Url("/final")));
  });

  WebResponse refused, unfollowed;
  Text body = WebRequest({.url = Text(tls.Url("/to_plain")), .timeoutSeconds = 10}, refused);
  WebRequest({.url = Text(tls.Url("/to_plain")), .noRedirect = true, .timeoutSeconds = 10},
             unfollowed);
  EXPECT_EQ(plain.RequestCount(), 0);
  EXPECT_EQ(body, Text("moved"));
  EXPECT_EQ(refused.statusText, Text("302 Found"));
  EXPECT_EQ(refused.redirectLocation, Text(plain.Url("/plain")));
  EXPECT_EQ(refused.responseHeaders, unfollowed.responseHeaders);
  EXPECT_EQ(refused.responseBody, unfollowed.responseBody);

  struct Case {
    const char* name;
    std::string url;
  } followed[] = {
      {"https to https", tls.Url("/to_secure")},
      {"http to https", toSecure.Url("/start")},
  };
  for (const Case& c : followed) {
    SCOPED_TRACE(c.name);
    WebResponse response;
    EXPECT_EQ(WebRequest({.url = Text(c.url), .timeoutSeconds = 10}, response), Text("secure"));
    EXPECT_EQ(response.statusText, Text("200 OK"));
  }
}

// A proxy named for a plain-http address carries the plain-http hops only:
// after a redirect to https the request goes direct. For an https address it
// carries the https request. This proxy tunnels nothing, so an https request
// that goes through it fails.
TEST(WebRequestProxyTest, NamedForPlainHttpItCarriesNoHttpsHop) {
  test::TinyProxy proxy({}, {}, /*tunnels=*/false);
  ASSERT_TRUE(proxy.ready());
  TlsAnswers tls({{"final", Answer("200 OK", "", "secure")}});
  ASSERT_TRUE(tls.ready());
  LoopbackServer plain([&](const test::HttpRequest&, test::Connection& c) {
    c.Send(RedirectTo(tls.Url("/final")));
  });

  WebResponse redirected;
  Text body = WebRequest(
      {.url = Text(plain.Url("/start")), .proxy = Text(proxy.Address()), .timeoutSeconds = 10},
      redirected);
  EXPECT_EQ(body, Text("secure"));
  EXPECT_EQ(redirected.statusText, Text("200 OK"));
  ASSERT_EQ(plain.RequestCount(), 1);
  EXPECT_NE(plain.Requests()[0].Header("Via").find("tinyproxy"), std::string::npos)
      << "the plain-http hop went through the proxy";

  WebResponse secure;
  EXPECT_EQ(
      WebRequest(
          {.url = Text(tls.Url("/final")), .proxy = Text(proxy.Address()), .timeoutSeconds = 10},
          secure),
      Text());
  EXPECT_NE(secure.statusText, Text("200 OK"));
}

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
