// curl reads proxy settings from the environment; WebRequest must not let
// it: only the proxy named in the call counts, and no_proxy exempts nothing
// from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "http/web_request.h"
#include "loopback_server.h"
#include "text_printer.h"

namespace velmora {
namespace {

using test::LoopbackServer;

// Sets an environment variable for as long as it lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WebRequestProxyEnvironmentTest, CountsForNothingEitherWay) {
  LoopbackServer server(LoopbackServer::Reply("direct"));
  LoopbackServer named(LoopbackServer::Reply("named"));
  LoopbackServer fromEnvironment(LoopbackServer::Reply("environment"));
  std::vector<ScopedEnvironment> environment;
  environment.reserve(5);
  for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "ALL_PROXY"})
    environment.emplace_back(name, fromEnvironment.Url(""));
  environment.emplace_back("no_proxy", "*");

  EXPECT_EQ(WebRequest({.url = Text(server.Url("/x")), .defaultHeaders = false}), Text("direct"));
  EXPECT_EQ(
      WebRequest(
          {.url = Text(server.Url("/x")), .proxy = Text(named.Host()), .defaultHeaders = false}),
      Text("named"));
  EXPECT_EQ(fromEnvironment.RequestCount(), 0);
  EXPECT_EQ(named.RequestCount(), 1);
}

}  // namespace
}  // namespace velmora
