#include "xvfb_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>

namespace velmora::test {
namespace {

// Sends the X protocol's connection greeting on the display's local socket
// and waits up to 2 s for the answer: 1 means the server accepted a client.
bool AcceptsClient(int display) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  timeval bound{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  // Little-endian, protocol 11.0, no authorisation.
  const std::uint8_t greeting[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::uint8_t answer = 0;
  bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  ::write(fd, greeting, sizeof greeting) == sizeof greeting &&
                  ::read(fd, &answer, 1) == 1 && answer == 1;
  ::close(fd);
  return accepted;
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
  std::mt19937 random{std::random_device{}()};
  // Reached over loopback TCP as well, so that readiness shows as an
  // accepting port. Without -noreset it resets whenever its last client
  // leaves, and a program connecting just then is refused.
  for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
    int display = std::uniform_int_distribution<int>(100, 900)(random);
    name_ = ":" + std::to_string(display);
    server_.emplace(std::vector<std::string>{"Xvfb", name_, "-noreset", "-listen", "tcp", "-screen",
                                             "0", "1024x768x24"},
                    6000 + display);
    if (!server_->ready()) continue;
    // Its port may accept before the server answers on the local socket
    // that programs use: wait for a whole exchange there.
    for (int i = 0; i < 100 && !(ready_ = AcceptsClient(display)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace velmora::test
