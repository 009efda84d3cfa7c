// WinHTTP refuses a redirect from https to plain http: the answer is the
// redirect itself, as when redirects are off.
#include <gtest/gtest.h>

#include "http/web_request.h"
#include "running_under_wine.h"
#include "text_printer.h"
#include "tls_server.h"

namespace velmora {
namespace {

TEST(WebRequestRedirectTest, RefusesARedirectFromHttpsToHttp) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's WinHTTP follows a redirect from https to http whatever the policy";
  test::TlsServer server("self_signed");
  ASSERT_TRUE(server.ready());
  WebResponse response;
  // Port 1 refuses: had the redirect been followed, the request would fail.
  WebRequest({.url = Text(server.Url("to-plain-http.http")), .timeoutSeconds = 10}, response);
  EXPECT_EQ(response.statusText, Text("302 Found"));
  EXPECT_EQ(response.redirectLocation, Text("http://127.0.0.1:1/plain"));
}

}  // namespace
}  // namespace velmora
