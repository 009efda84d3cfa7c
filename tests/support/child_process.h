#pragma once
// A helper program started by a test and ended with it: a TLS server or a
// proxy listening on a loopback port, an X server, a window manager.

#include <string>
#include <vector>

namespace velmora::test {

// The name under which a test opens a file of the Linux side: the path
// itself on Linux, the same path on Wine's drive Z: in a Windows test.
std::string HostPath(const std::string& linuxPath);

class ChildProcess {
 public:
  // Starts program (looked up in PATH) with its output discarded, and waits
  // up to 10 s until it accepts connections on 127.0.0.1:port. The program
  // is always a Linux one: a Windows test under Wine starts it through Wine,
  // which runs Linux executables natively.
  ChildProcess(const std::vector<std::string>& argv, int port);
  // Starts program with its output discarded; ready once it runs. For a
  // program that listens on no port (an X server, a window manager), in
  // Linux tests.
  explicit ChildProcess(const std::vector<std::string>& argv);
  // Ends the program (SIGTERM, then SIGKILL on Linux) and waits for its port
  // to close.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool ready() const { return ready_; }

 private:
  long pid_ = -1;  // the Linux process id
  // Waited on by the Windows half; on Linux, reaping the process closes it.
  [[maybe_unused]] int port_ = 0;
  bool ready_ = false;
};

}  // namespace velmora::test
