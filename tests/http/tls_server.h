#pragma once
// openssl s_server on a loopback port, answering "GET /NAME" with the file
// tests/data/http/tls/NAME as it stands, status line and headers included.
// The answers state their Content-Length: Wine's WinHTTP waits for the end
// of a TLS body without one until its receive time-out.

#include <string>

#include "child_process.h"
#include "loopback_server.h"

namespace velmora::test {

class TlsServer {
 public:
  // certificate: self_signed, expired or wrong_host.
  explicit TlsServer(const std::string& certificate)
      : port_(FreeLoopbackPort()),
        process_(
            {"sh", "-c",
             "cd '" VELMORA_TEST_DATA "/http/tls' && exec openssl s_server -accept 127.0.0.1:" +
                 std::to_string(port_) + " -cert " + certificate + ".pem -key " + certificate +
                 ".key -HTTP"},
            port_) {}

  bool ready() const { return process_.ready(); }
  std::string Url(const std::string& file) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + file;
  }

 private:
  int port_;
  ChildProcess process_;
};

}  // namespace velmora::test
