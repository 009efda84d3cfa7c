#pragma once
// A scriptable HTTP server on 127.0.0.1 with real sockets, for tests.
//
// Each connection is served on its own thread: the server reads one request
// (the header block and a Content-Length body), records its raw bytes, and
// hands it to the test's handler, which writes whatever raw bytes it wants.
// The connection closes when the handler returns. Keep-alive is not offered.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmora::test {

namespace socket {
using Handle = std::intptr_t;  // a file descriptor or a SOCKET
}

class Connection {
 public:
  Connection(socket::Handle peer, const std::atomic<bool>& stopping)
      : socket_(peer), stopping_(stopping) {}
  // Sends all bytes; false once the peer has gone.
  bool Send(std::string_view bytes);
  // True once the server is shutting down; a handler that stalls should poll it.
  bool Stopping() const { return stopping_; }
  // Sleeps up to ms, waking early when the server stops.
  void Stall(int ms) const;
  // Sleeps until done() holds, for a stand-in that waits for the test's
  // event; ms only bounds a hang. True when done() held.
  bool StallUntil(const std::function<bool()>& done, int ms) const;
  // Answers 200 with a long body that comes one byte each 200 ms, so the
  // reader never sees a stall, until done() holds, the peer goes or ms pass.
  void Trickle(const std::function<bool()>& done, int ms);
  // Waits up to ms for the peer to close or reset the connection, discarding
  // whatever it sends meanwhile; true when it did.
  bool WaitForPeerClose(int ms) const;
  // Resets the connection once the handler returns, instead of closing it in order.
  void Reset() { reset_ = true; }
  bool reset() const { return reset_; }

 private:
  socket::Handle socket_;
  const std::atomic<bool>& stopping_;
  bool reset_ = false;
};

struct HttpRequest {
  std::string raw;      // everything received, byte for byte
  std::string line;     // the request line without CRLF
  std::string headers;  // header lines after the request line, each ending in CRLF
  std::string body;
  std::string Header(std::string_view name) const;  // first value, name ignoring case
};

// A loopback port that nothing listens on at the moment of asking: a
// connection to it is refused, and a helper program can be told to listen there.
int FreeLoopbackPort();

// "127.0.0.1:port", as a service host or a proxy is named.
std::string LoopbackHost(int port);

// An http:// address with path on a loopback port nothing listens on: a
// connection to it is refused.
std::string RefusedUrl(std::string_view path = "/");

class LoopbackServer {
 public:
  using Handler = std::function<void(const HttpRequest&, Connection&)>;

  explicit LoopbackServer(Handler handler, int port = 0);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string Host() const { return LoopbackHost(port_); }
  std::string Url(std::string_view path = "/") const;
  std::vector<HttpRequest> Requests() const;
  int RequestCount() const;

  // A handler that answers every request with the same status and body.
  static Handler Reply(std::string body, std::string status = "200 OK",
                       std::string extraHeaders = "");

 private:
  void AcceptLoop();
  void Serve(socket::Handle peer);

  Handler handler_;
  socket::Handle listenSocket_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptThread_;
};

}  // namespace velmora::test
