// What WebRequest puts on the wire, checked byte for byte at a loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/web_request.h"
#include "loopback_server.h"
#include "running_under_wine.h"
#include "text/charset.h"
#include "text_printer.h"

namespace velmora {
namespace {

using test::HttpRequest;
using test::LoopbackServer;

const std::string kUserAgent =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n";
const std::string kAccept = "Accept: text/html, application/xhtml+xml, */*\r\n";
const std::string kEncoding = "Accept-Encoding: identity\r\n";
const std::string kLanguage = "Accept-Language: zh-cn\r\n";
const std::string kFormType = "Content-Type: application/x-www-form-urlencoded\r\n";
const std::string kNoCache = "Cache-Control: no-cache\r\n";
const std::string kDefaults = kUserAgent + kAccept + kEncoding + kLanguage + kNoCache;

// Sends one request and returns what the server received.
HttpRequest Received(WebRequestInput input, const std::string& path) {
  LoopbackServer server(LoopbackServer::Reply("ok"));
  input.url = Text(server.Url(path));
  WebResponse response;
  WebRequest(input, response);
  EXPECT_EQ(server.RequestCount(), 1);
  return server.RequestCount() == 1 ? server.Requests().front() : HttpRequest{};
}

// The header lines the application wrote, in order: the transport's own
// Host and Content-Length lines are left out (curl writes Host first,
// WinHTTP after the application's lines), and so is the "Connection:
// Keep-Alive" that WinHTTP adds at the end. Trailing blanks do not count:
// WinHTTP sends "Name:" as "Name: ".
std::string ApplicationLines(const HttpRequest& request) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = request.headers.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    std::string line = request.headers.substr(start, end - start);
    if (line.starts_with("Host: ") || line.starts_with("Content-Length: ")) continue;
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  if (!lines.empty() && lines.back() == "Connection: Keep-Alive") lines.pop_back();
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

struct WireCase {
  const char* name;
  WebRequestInput input;
  std::string requestLine;
  std::string applicationLines;
  std::string contentLength;  // the value of the Content-Length line; empty: none
  std::string body;
};

TEST(WebRequestWireTest, SendsExactlyTheComposedBlock) {
  const WireCase cases[] = {
      {"default GET", {}, "GET /p?x=1 HTTP/1.1", kDefaults, "", ""},
      {"POST adds the form type",
       {.method = kHttpPost, .bodyText = Text("a=1")},
       "POST /p?x=1 HTTP/1.1",
       kUserAgent + kAccept + kEncoding + kLanguage + kFormType + kNoCache,
       "3",
       "a=1"},
      {"POST without a body still states its length",
       {.method = kHttpPost},
       "POST /p?x=1 HTTP/1.1",
       kUserAgent + kAccept + kEncoding + kLanguage + kFormType + kNoCache,
       "0",
       ""},
      {"POST keeps the caller's content type",
       {.method = kHttpPost,
        .bodyText = Text("{}"),
        .extraHeaders = Text("content-type: text/json")},
       "POST /p?x=1 HTTP/1.1",
       "Content-Type: text/json\r\n" + kDefaults,
       "2",
       "{}"},
      {"PUT sends bodyBytes over bodyText, with no content type",
       {.method = kHttpPut, .bodyText = Text("text"), .bodyBytes = Bytes("by\0tes", 6)},
       "PUT /p?x=1 HTTP/1.1",
       kDefaults,
       "6",
       Bytes("by\0tes", 6)},
      {"HEAD", {.method = kHttpHead}, "HEAD /p?x=1 HTTP/1.1", kDefaults, "", ""},
      {"DELETE", {.method = kHttpDelete}, "DELETE /p?x=1 HTTP/1.1", kDefaults, "", ""},
      {"method 8 sends GET", {.method = 8}, "GET /p?x=1 HTTP/1.1", kDefaults, "", ""},
      {"method -1 sends GET", {.method = -1}, "GET /p?x=1 HTTP/1.1", kDefaults, "", ""},
      {"GET with a body", {.bodyText = Text("q")}, "GET /p?x=1 HTTP/1.1", kDefaults, "1", "q"},
      {"extra lines replace defaults whatever their case",
       {.extraHeaders = Text("user-agent: X\r\nx-trace-id: 7")},
       "GET /p?x=1 HTTP/1.1",
       "User-Agent: X\r\nX-Trace-Id: 7\r\n" + kAccept + kEncoding + kLanguage + kNoCache,
       "",
       ""},
      {"no defaults, names left alone",
       {.extraHeaders = Text("x-lower: 1"), .defaultHeaders = false, .normaliseHeaders = false},
       "GET /p?x=1 HTTP/1.1",
       "x-lower: 1\r\n",
       "",
       ""},
      {"a header with an empty value is still sent",
       {.extraHeaders = Text("X-Empty:"), .defaultHeaders = false},
       "GET /p?x=1 HTTP/1.1",
       "X-Empty:\r\n",
       "",
       ""},
      {"keep-alive line in the middle goes",
       {.extraHeaders = Text("X-A: 1\r\nConnection: keep-alive\r\nX-B: 2"),
        .defaultHeaders = false},
       "GET /p?x=1 HTTP/1.1",
       "X-A: 1\r\nX-B: 2\r\n",
       "",
       ""},
      {"keep-alive line at the end stays",
       {.extraHeaders = Text("X-A: 1\r\nConnection: keep-alive"), .defaultHeaders = false},
       "GET /p?x=1 HTTP/1.1",
       "X-A: 1\r\nConnection: keep-alive\r\n",
       "",
       ""},
      {"Keep-Alive in capitals stays",
       {.extraHeaders = Text("Connection: Keep-Alive\r\nX-B: 2"), .defaultHeaders = false},
       "GET /p?x=1 HTTP/1.1",
       "Connection: Keep-Alive\r\nX-B: 2\r\n",
       "",
       ""},
      {"cookies go last",
       {.sendCookies = Text("a=1")},
       "GET /p?x=1 HTTP/1.1",
       kDefaults + "Cookie: a=1\r\n",
       "",
       ""},
      {"a cookie text that names its header is sent as it is",
       {.sendCookies = Text("cookie: a=1")},
       "GET /p?x=1 HTTP/1.1",
       kDefaults + "cookie: a=1\r\n",
       "",
       ""},
      {"the caller's Cookie line wins over sendCookies",
       {.sendCookies = Text("b=2"), .extraHeaders = Text("Cookie: a=1")},
       "GET /p?x=1 HTTP/1.1",
       "Cookie: a=1\r\n" + kDefaults,
       "",
       ""},
      {"server credentials need a name and a password",
       {.userName = Text("user"), .password = Text("pass"), .defaultHeaders = false},
       "GET /p?x=1 HTTP/1.1",
       "Authorization: Basic dXNlcjpwYXNz\r\n",
       "",
       ""},
      {"a name alone sends no credentials",
       {.userName = Text("user"), .defaultHeaders = false},
       "GET /p?x=1 HTTP/1.1",
       "",
       "",
       ""},
      {"a bare CR or LF in a caller's line cannot start a header of its own",
       {.extraHeaders = Text("X-A: 1\rX-B: 2\nX-C: 3"),
        .defaultHeaders = false,
        .normaliseHeaders = false},
       "GET /p?x=1 HTTP/1.1",
       "X-A: 1\r\nX-B: 2\r\nX-C: 3\r\n",
       "",
       ""},
  };
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest received = Received(c.input, "/p?x=1");
    EXPECT_EQ(received.line, c.requestLine);
    EXPECT_EQ(ApplicationLines(received), c.applicationLines);
    EXPECT_EQ(received.Header("Content-Length"), c.contentLength);
    EXPECT_EQ(received.body, c.body);
  }
}

TEST(WebRequestWireTest, RequestsTheObjectNameOfTheAddress) {
  struct Case {
    const char* path;
    const char* requestLine;
  } cases[] = {
      {"", "GET / HTTP/1.1"},
      {"?x=1", "GET / HTTP/1.1"},  // no path: the query goes too
      {"/?x=1", "GET /?x=1 HTTP/1.1"},
      // A "#" is no fragment mark here: it and everything after it go out.
      {"/a/../b?c#fragment", "GET /a/../b?c%23fragment HTTP/1.1"},
      {"/p?mid=1#x&type=dabai", "GET /p?mid=1%23x&type=dabai HTTP/1.1"},
      {"/p#x", "GET /p%23x HTTP/1.1"},
      {"/a%20b", "GET /a%20b HTTP/1.1"},  // escapes already there stay as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Received({.defaultHeaders = false}, c.path).line, c.requestLine);
  }
}

// Spaces, control characters, non-ASCII (as UTF-8) and the bytes WinHTTP
// counts as unsafe are percent-encoded, so text pasted into an address can
// neither split the request line nor add a header line or a second request,
// and both platforms send the same bytes.
TEST(WebRequestWireTest, EscapesWhatMayNotStandInARequestLine) {
  LoopbackServer server(LoopbackServer::Reply("ok"));
  Text path =
      GbkText(u8"/歌 曲\r\nX-Injected: 1\r\n\r\nGET /second HTTP/1.1\t?q=中\x7F\"<>[\\]^`{|}");
  WebRequest({.url = Text(server.Url("")) + path, .defaultHeaders = false});
  ASSERT_EQ(server.RequestCount(), 1);
  HttpRequest received = server.Requests().front();
  EXPECT_EQ(received.line,
            "GET /%E6%AD%8C%20%E6%9B%B2%0D%0AX-Injected:%201%0D%0A%0D%0AGET%20/second%20HTTP/"
            "1.1%09?q=%E4%B8%AD%7F%22%3C%3E%5B%5C%5D%5E%60%7B%7C%7D HTTP/1.1");
  EXPECT_EQ(received.Header("X-Injected"), "");
}

// The proxy named in the call is used, with its credentials. A plain-http
// request names it in the "http=" form, which Wine does not take.
TEST(WebRequestWireTest, GoesThroughTheNamedProxy) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's WinHTTP fails the \"http=host:port\" proxy form with 12007";
  LoopbackServer server(LoopbackServer::Reply("direct"));
  LoopbackServer named(LoopbackServer::Reply("named"));
  // "localhost" rather than the proxy's 127.0.0.1: WinHTTP writes the
  // request line for a proxy only when the two hosts differ.
  std::string target = "http://localhost:" + std::to_string(server.port()) + "/x";
  EXPECT_EQ(WebRequest({.url = Text(target),
                        .proxy = Text(named.Host()),
                        .proxyUserName = Text("velmora"),
                        .proxyPassword = Text("s3cret"),
                        .defaultHeaders = false}),
            Text("named"));
  EXPECT_EQ(server.RequestCount(), 0);
  ASSERT_EQ(named.RequestCount(), 1);
  HttpRequest received = named.Requests().front();
  EXPECT_EQ(received.line, "GET " + target + " HTTP/1.1");
  EXPECT_EQ(received.Header("Proxy-Authorization"), "Basic dmVsbW9yYTpzM2NyZXQ=");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A secure request names the proxy as host:port, the form Wine takes too,
// and asks it for a tunnel. This proxy wants credentials and refuses the
// tunnel even then.
LoopbackServer::Handler RefusingProxy() {
  return [](const HttpRequest& request, test::Connection& c) {
    if (request.Header("Proxy-Authorization").empty())
      c.Send(
          "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
          "realm=\"velmora\"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    else
      c.Send("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  };
}

WebRequestInput ThroughProxy(const LoopbackServer& proxy, const char* user, const char* password) {
  return {.url = Text("https://localhost:9/x"),
          .proxy = Text(proxy.Host()),
          .proxyUserName = Text(user),
          .proxyPassword = Text(password),
          .timeoutSeconds = 5};
}

TEST(WebRequestWireTest, AsksTheNamedProxyForATunnel) {
  LoopbackServer proxy(RefusingProxy());
  WebResponse response;
  EXPECT_EQ(WebRequest(ThroughProxy(proxy, "", ""), response), Text());
  EXPECT_EQ(response.statusText, GbkText(u8"711 发送请求失败!"));
  ASSERT_EQ(proxy.RequestCount(), 1);
  EXPECT_EQ(proxy.Requests().front().line, "CONNECT localhost:9 HTTP/1.1");
}

// The credentials go with the tunnel's request, at once or after the 407.
TEST(WebRequestWireTest, GivesTheNamedProxyItsCredentials) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's WinHTTP asks for a tunnel without credentials and gives up on the 407";
  LoopbackServer proxy(RefusingProxy());
  WebResponse response;
  EXPECT_EQ(WebRequest(ThroughProxy(proxy, "velmora", "s3cret"), response), Text());
  EXPECT_EQ(response.statusText, GbkText(u8"711 发送请求失败!"));
  std::vector<HttpRequest> requests = proxy.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().line, "CONNECT localhost:9 HTTP/1.1");
  EXPECT_EQ(requests.back().Header("Proxy-Authorization"), "Basic dmVsbW9yYTpzM2NyZXQ=");
}

}  // namespace
}  // namespace velmora
