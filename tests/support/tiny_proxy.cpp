/*
 * Starts tinyproxy on a free loopback port for a test. The constructor writes a config file named
 * after the port, then starts tinyproxy on it through ChildProcess. The destructor stops the
 * process before removing the config.
 */
#include "tiny_proxy.h"

#include <cstdio>
#include <fstream>

namespace velmora::test {

TinyProxy::TinyProxy(const std::string& user, const std::string& password, bool tunnels)
    : port_(FreeLoopbackPort()),
      configPath_("/tmp/velmora_tinyproxy_" + std::to_string(port_) + ".conf") {
  // Binary: a Windows test would write CR LF line ends, which tinyproxy refuses.
  std::ofstream config(HostPath(configPath_), std::ios::binary);
  config << "Port " << port_
         << "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 10\nMaxClients 10\nLogLevel Critical\n";
  // With a user given, BasicAuth makes the proxy ask for those credentials.
  if (!user.empty()) config << "BasicAuth " << user << " " << password << "\n";
  // Allowing only port 0 for CONNECT refuses every tunnel.
  if (!tunnels) config << "ConnectPort 0\n";
  config.close();
  // -d keeps tinyproxy in the foreground, so the child being held and stopped is tinyproxy itself.
  process_.emplace(std::vector<std::string>{"tinyproxy", "-d", "-c", configPath_}, port_);
}

TinyProxy::~TinyProxy() {
  // The process is stopped first, so tinyproxy no longer uses the config when it is deleted.
  process_.reset();
  std::remove(HostPath(configPath_).c_str());
}

}  // namespace velmora::test
