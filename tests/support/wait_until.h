#pragma once
// Waiting for something another process or thread does, with a bound.

#include <chrono>
#include <functional>
#include <thread>

namespace velmora::test {

// Polls pred every 20 ms until it holds or ms pass; false when time ran out.
inline bool WaitUntil(const std::function<bool()>& pred, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace velmora::test
