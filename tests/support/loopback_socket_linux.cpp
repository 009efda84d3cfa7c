#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "loopback_socket.h"

namespace velmora::test::socket {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

}  // namespace

// Port 0 lets the kernel pick any free port, and getsockname writes the chosen one back into port,
// so a caller passing 0 may get, say, 41233.
Handle Listen(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address = Loopback(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0) {
    ::close(fd);
    return kNone;
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

bool CanBind(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(port);
  // A successful bind means no other socket holds the port. The probe is closed at once, so the
  // answer can be stale by the time the caller acts on it.
  bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return free;
}

bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(port);
  // This is a blocking connect, and it succeeds only when something listens on the port.
  bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

bool WaitReadable(Handle s, int ms) {
  pollfd p{static_cast<int>(s), POLLIN, 0};
  // poll returns 0 on timeout and -1 on error, and both give false. A negative ms waits with no
  // limit.
  return ::poll(&p, 1, ms) > 0;
}

Handle Accept(Handle listening) {
  int fd = ::accept4(static_cast<int>(listening), nullptr, nullptr, SOCK_CLOEXEC);
  return fd < 0 ? kNone : fd;
}

long Receive(Handle s, char* buffer, std::size_t size) {
  return ::recv(static_cast<int>(s), buffer, size, 0);
}

long Send(Handle s, const char* data, std::size_t size) {
  // MSG_NOSIGNAL makes a send to a peer that has closed fail with EPIPE instead of raising
  // SIGPIPE, which would end the test process.
  return ::send(static_cast<int>(s), data, size, MSG_NOSIGNAL);
}

void ShutdownWrite(Handle s) { ::shutdown(static_cast<int>(s), SHUT_WR); }

void SetAbortiveClose(Handle s) {
  // Linger on with a zero timeout makes close send a reset and drop unsent data, so tests can
  // present an abrupt disconnect.
  linger abortive{1, 0};
  ::setsockopt(static_cast<int>(s), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

void Close(Handle s) { ::close(static_cast<int>(s)); }

}  // namespace velmora::test::socket
