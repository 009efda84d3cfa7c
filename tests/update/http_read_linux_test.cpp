// The page read against Linux processes: a TLS server and a proxy named by
// the environment.
#include <gtest/gtest.h>

#include <QProcess>
#include <cstdlib>
#include <string>

#include "loopback_server.h"
#include "proxy_environment.h"
#include "tiny_proxy.h"
#include "update/http_read.h"

namespace velmora {
namespace {

using test::HttpRequest;
using test::LoopbackServer;

class HttpReadTest : public ::testing::Test {
 protected:
  // Clears the proxy variables, so each read goes direct unless a test sets one.
  void SetUp() override { test::ClearProxyEnvironment(); }
};

TEST_F(HttpReadTest, RefusesACertificateTheSystemDoesNotTrust) {
  const QString tls = QStringLiteral(TLS_FIXTURES);
  QProcess server;
  // Port 0 lets the system choose the port, and "-naccept 1" makes the server exit after one
  // connection.
  server.start(QStringLiteral("openssl"),
               {"s_server", "-accept", "127.0.0.1:0", "-naccept", "1", "-www", "-cert",
                tls + "/self_signed.pem", "-key", tls + "/self_signed.key"});
  const std::string listening = "ACCEPT 127.0.0.1:";
  std::string output;
  // Polls stdout for about 5 s (50 × 100 ms) until the ACCEPT line names the bound port, then atoi
  // reads the digits after it.
  for (int i = 0; i < 50 && output.find(listening) == std::string::npos; ++i) {
    server.waitForReadyRead(100);
    output += server.readAllStandardOutput().toStdString();
  }
  ASSERT_NE(output.find(listening), std::string::npos) << output;
  int port = std::atoi(output.c_str() + output.find(listening) + listening.size());

  EXPECT_EQ(HttpRead(Text("https://127.0.0.1:" + std::to_string(port) + "/")), "");
  // The handshake did take place: the client turned the certificate down.
  ASSERT_TRUE(server.waitForFinished(10000));
  // "unknown ca" in the server's stderr shows that the handshake ran and the client refused the
  // certificate, rather than never connecting.
  EXPECT_NE(server.readAllStandardError().toStdString().find("unknown ca"), std::string::npos);
}

TEST_F(HttpReadTest, GoesThroughTheProxyOfTheEnvironment) {
  LoopbackServer origin(LoopbackServer::Reply("via proxy"));
  test::TinyProxy proxy;
  ASSERT_FALSE(proxy.Url().empty()) << "tinyproxy did not start";
  ::setenv("http_proxy", proxy.Url().c_str(), 1);
  EXPECT_EQ(HttpRead(Text(origin.Url("/page"))), "via proxy");
  ::unsetenv("http_proxy");
  std::vector<HttpRequest> requests = origin.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // A Via header naming tinyproxy shows that the request reached the origin through the proxy.
  EXPECT_NE(requests[0].Header("Via").find("tinyproxy"), std::string::npos) << requests[0].raw;
}

}  // namespace
}  // namespace velmora
