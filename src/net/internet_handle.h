#pragma once
// Owns one WinHTTP or WinINet handle: both libraries hand out the same kind
// of handle, each closed by its own library's function.

#include <windows.h>

namespace velmora {

// Closing the request, the connection and the session in that order is the
// reverse of declaring them.
class InternetHandle {
 public:
  using CloseFunction = BOOL(WINAPI*)(void*);

  InternetHandle(CloseFunction close, void* handle) : close_(close), handle_(handle) {}
  ~InternetHandle() {
    if (handle_) close_(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;

  void* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  CloseFunction close_;
  void* handle_;
};

}  // namespace velmora
