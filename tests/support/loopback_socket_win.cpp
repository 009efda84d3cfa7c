/*
 * The Winsock counterpart of the loopback socket helpers, where a Handle carries a SOCKET that
 * Native turns back. Winsock is started once per process by Listen, CanBind or Accepts, whichever
 * runs first. The calls that take a Handle rely on one of those having run already. Sizes for recv
 * and send are clamped to int, Winsock's length type. Listen leaves SO_REUSEADDR unset because on
 * Winsock it would let another socket share the port.
 */
#include <winsock2.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "loopback_socket.h"

namespace velmora::test::socket {

namespace {

// Winsock for the whole test run, started by the first socket call.
void StartWinsock() {
  // A function-local static is initialized once, and thread-safely. Its result is discarded, so a
  // failed start shows only as later socket calls failing.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

SOCKET Native(Handle s) { return static_cast<SOCKET>(s); }

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  return address;
}

// Winsock lengths are int, so a size above INT_MAX is cut to INT_MAX. recv or send then move at
// most that much, and their return value tells the caller how much.
int Clamp(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

}  // namespace

Handle Listen(int& port) {
  StartWinsock();
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return kNone;
  // Winsock's SO_REUSEADDR would let two servers share a port; the exclusive
  // use is the default here, which is what a test server wants.
  sockaddr_in address = Loopback(port);
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(s, 64) != 0) {
    ::closesocket(s);
    return kNone;
  }
  // Winsock's getsockname takes an int length where POSIX takes a socklen_t.
  int length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return static_cast<Handle>(s);
}

bool CanBind(int port) {
  StartWinsock();
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = Loopback(port);
  bool free = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::closesocket(s);
  return free;
}

bool Accepts(int port) {
  StartWinsock();
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = Loopback(port);
  bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::closesocket(s);
  return connected;
}

bool WaitReadable(Handle s, int ms) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(Native(s), &readable);
  // ms is split into seconds and microseconds. For example, 1500 ms becomes {1, 500000}.
  timeval wait{ms / 1000, (ms % 1000) * 1000};
  // Winsock ignores select's first argument. The result is the count of ready sockets, 0 on
  // timeout or SOCKET_ERROR, so only a ready socket gives true.
  return ::select(0, &readable, nullptr, nullptr, &wait) > 0;
}

Handle Accept(Handle listening) {
  SOCKET s = ::accept(Native(listening), nullptr, nullptr);
  return s == INVALID_SOCKET ? kNone : static_cast<Handle>(s);
}

long Receive(Handle s, char* buffer, std::size_t size) {
  return ::recv(Native(s), buffer, Clamp(size), 0);
}

long Send(Handle s, const char* data, std::size_t size) {
  // Winsock raises no signal when the peer has closed; send returns SOCKET_ERROR instead, so no
  // flag is needed.
  return ::send(Native(s), data, Clamp(size), 0);
}

void ShutdownWrite(Handle s) { ::shutdown(Native(s), SD_SEND); }

void SetAbortiveClose(Handle s) {
  // As on Linux, linger on with zero seconds makes closesocket reset the connection.
  linger abortive{1, 0};
  ::setsockopt(Native(s), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive),
               sizeof abortive);
}

void Close(Handle s) { ::closesocket(Native(s)); }

}  // namespace velmora::test::socket
