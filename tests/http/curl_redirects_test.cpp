// The Linux engine's own redirect following, hop by hop on one curl handle,
// against loopback servers, openssl s_server with prepared answers and
// tinyproxy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "http/web_request.h"
#include "loopback_server.h"
#include "text_printer.h"
#include "tiny_proxy.h"

namespace velmora {
namespace {

using test::ChildProcess;
using test::Connection;
using test::FreeLoopbackPort;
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
    EXPECT_EQ(requests.size(), 2u);
    if (requests.size() < 2) continue;
    const HttpRequest& second = requests[1];
    EXPECT_EQ(second.line, c.secondLine);
    EXPECT_EQ(second.body, c.secondBody);
    EXPECT_EQ(requests[0].Header("Host"), "named.invalid");
    EXPECT_EQ(second.Header("Host") == "named.invalid", c.credentials);
    EXPECT_EQ(second.Header("Cookie") == "s=1", c.credentials);
    EXPECT_EQ(second.Header("Authorization").empty(), !c.credentials);
  }
}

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

// A redirect from https to plain http is not followed: the answer is the
// redirect itself, exactly as with redirects off. The other way is followed.
TEST(CurlRedirectsTest, NeverLeavesHttpsForPlainHttp) {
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
TEST(CurlRedirectsTest, AProxyNamedForPlainHttpCarriesNoHttpsHop) {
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

}  // namespace
}  // namespace velmora
