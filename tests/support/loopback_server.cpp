/*
 * Serves test HTTP on loopback through the wrappers of loopback_socket.h. The constructor listens
 * and starts one accept thread, which starts a worker thread for each connection; a worker reads
 * one request, records it under mutex_, runs the handler with a Connection, then closes the
 * socket, abortively if the handler called Reset. All threads share stopping_, and every wait
 * checks it at least every 20 ms, so the destructor can set it and then join the accept thread and
 * every worker.
 */
#include "loopback_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "loopback_socket.h"

namespace velmora::test {

bool Connection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // socket::Send may take only part of the bytes; the loop sends the rest, and 0 or less means
    // the peer has gone.
    long n = socket::Send(socket_, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void Connection::Stall(int ms) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stopping_ && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool Connection::StallUntil(const std::function<bool()>& done, int ms) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // done() is checked before the deadline, so a condition that already holds returns true even
  // with ms 0.
  while (!done()) {
    if (stopping_ || std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void Connection::Trickle(const std::function<bool()>& done, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  if (!Send("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n")) return;
  // Each round waits up to 200 ms for done(); while it does not hold, one more "x" goes out. The
  // announced 1000000 bytes are never all sent, so the body never completes.
  while (!StallUntil(done, 200) && !stopping_ && std::chrono::steady_clock::now() < end)
    if (!Send("x")) return;
}

bool Connection::WaitForPeerClose(int ms) const {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  char buffer[4096];
  while (!stopping_ && std::chrono::steady_clock::now() < end) {
    // Readable followed by a receive of 0 or less means the peer closed or reset; data it sends
    // meanwhile is read and dropped.
    if (socket::WaitReadable(socket_, 10) && socket::Receive(socket_, buffer, sizeof buffer) <= 0)
      return true;
  }
  return false;
}

static bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string HttpRequest::Header(std::string_view name) const {
  std::size_t pos = 0;
  while (pos < headers.size()) {
    std::size_t end = headers.find("\r\n", pos);
    if (end == std::string::npos) end = headers.size();
    std::string_view lineView(headers.data() + pos, end - pos);
    std::size_t colon = lineView.find(':');
    if (colon != std::string_view::npos && EqualIgnoringCase(lineView.substr(0, colon), name)) {
      std::string_view value = lineView.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      return std::string(value);
    }
    // Skips the CRLF; because the header block ends in CRLF, the last line brings pos to the end
    // and ends the loop.
    pos = end + 2;
  }
  return {};
}

// Drawn at random below the kernel's ephemeral range: a port that bind(0)
// hands out is soon handed out again, to another test's server, and a
// helper told to listen there would then find it taken.
int FreeLoopbackPort() {
  static std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> ports(20000, 32000);
  for (;;) {
    int port = ports(random);
    if (socket::CanBind(port)) return port;
  }
}

std::string LoopbackHost(int port) { return "127.0.0.1:" + std::to_string(port); }

std::string RefusedUrl(std::string_view path) {
  return "http://" + LoopbackHost(FreeLoopbackPort()) + std::string(path);
}

LoopbackServer::LoopbackServer(Handler handler, int port) : handler_(std::move(handler)) {
  // port_ is set before Listen because Listen writes the bound port back into it, which is how
  // port 0 becomes a real port.
  port_ = port;
  listenSocket_ = socket::Listen(port_);
  if (listenSocket_ == socket::kNone)
    throw std::runtime_error("loopback server: cannot listen on port " + std::to_string(port));
  // Started last, once listenSocket_ holds a listening socket.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  // The accept loop sees stopping_ within 20 ms; once it is joined no worker can be added, so the
  // swap below takes them all. Joining outside the lock lets a worker still take mutex_ to record
  // its request.
  acceptThread_.join();
  socket::Close(listenSocket_);
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& w : workers) w.join();
}

std::string LoopbackServer::Url(std::string_view path) const {
  return "http://" + Host() + std::string(path);
}

std::vector<HttpRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int LoopbackServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(requests_.size());
}

LoopbackServer::Handler LoopbackServer::Reply(std::string body, std::string status,
                                              std::string extraHeaders) {
  return [=](const HttpRequest&, Connection& c) {
    // extraHeaders must end each of its lines in CRLF, for example "X-A: 1\r\n", because only the
    // blank line follows it.
    c.Send("HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
  };
}

void LoopbackServer::AcceptLoop() {
  while (!stopping_) {
    if (!socket::WaitReadable(listenSocket_, 20)) continue;
    socket::Handle accepted = socket::Accept(listenSocket_);
    if (accepted == socket::kNone) continue;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, accepted] { Serve(accepted); });
  }
}

// Reads until the header block is complete and its Content-Length body has
// arrived, or the peer stops sending. Gives up when the server stops.
static bool ReadRequest(socket::Handle peer, const std::atomic<bool>& stopping,
                        HttpRequest& request) {
  std::string& raw = request.raw;
  char buffer[65536];
  std::size_t headerEnd = std::string::npos;
  std::size_t wanted = 0;
  while (!stopping) {
    if (headerEnd != std::string::npos && raw.size() >= wanted) break;
    if (!socket::WaitReadable(peer, 20)) continue;
    long n = socket::Receive(peer, buffer, sizeof buffer);
    if (n <= 0) break;
    raw.append(buffer, static_cast<std::size_t>(n));
    if (headerEnd == std::string::npos && (headerEnd = raw.find("\r\n\r\n")) != std::string::npos) {
      std::size_t lineEnd = raw.find("\r\n");
      request.line = raw.substr(0, lineEnd);
      request.headers = raw.substr(lineEnd + 2, headerEnd + 2 - (lineEnd + 2));
      std::string length = request.Header("Content-Length");
      wanted = headerEnd + 4 + (length.empty() ? 0 : std::strtoul(length.c_str(), nullptr, 10));
    }
  }
  if (headerEnd == std::string::npos) return false;
  request.body = raw.substr(headerEnd + 4);
  return true;
}

void LoopbackServer::Serve(socket::Handle peer) {
  HttpRequest request;
  Connection connection(peer, stopping_);
  if (ReadRequest(peer, stopping_, request)) {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    handler_(request, connection);
  }
  // Reset aborts the connection; otherwise the write side is shut first, so the peer reads an
  // orderly end before the close.
  if (connection.reset()) {
    socket::SetAbortiveClose(peer);
  } else {
    socket::ShutdownWrite(peer);
  }
  socket::Close(peer);
}

}  // namespace velmora::test
