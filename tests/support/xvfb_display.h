#pragma once
// An X server of the test's own (Xvfb, 1024 x 768, 24 bits) on a free
// display, for tests that show real windows. Ended with the object.

#include <optional>
#include <string>

#include "child_process.h"

namespace velmora::test {

class XvfbDisplay {
 public:
  // Tries a few random display numbers; every wait is bounded.
  XvfbDisplay();

  // True once the server has accepted a client on its local socket.
  bool ready() const { return ready_; }
  // The value for DISPLAY, such as ":417".
  const std::string& name() const { return name_; }

 private:
  std::optional<ChildProcess> server_;
  std::string name_;
  bool ready_ = false;
};

}  // namespace velmora::test
