#pragma once
// The few socket calls the loopback server makes, on BSD sockets or Winsock.

#include <cstddef>

#include "loopback_server.h"

namespace velmora::test::socket {

constexpr Handle kNone = -1;

// A socket listening on 127.0.0.1:port (0: any free port), or kNone; port
// then holds the one bound.
Handle Listen(int& port);
// Whether 127.0.0.1:port can be bound at the moment.
bool CanBind(int port);
// Whether something accepts connections on 127.0.0.1:port at the moment.
bool Accepts(int port);
// Waits up to ms for a connection or data (or the peer's close) to be ready.
bool WaitReadable(Handle s, int ms);
Handle Accept(Handle listening);
// Bytes received; 0 when the peer has closed, negative on an error.
long Receive(Handle s, char* buffer, std::size_t size);
// Bytes sent, never raising a signal; 0 or negative once the peer has gone.
long Send(Handle s, const char* data, std::size_t size);
void ShutdownWrite(Handle s);
// Makes the coming Close reset the connection instead of ending it in order.
void SetAbortiveClose(Handle s);
void Close(Handle s);

}  // namespace velmora::test::socket
