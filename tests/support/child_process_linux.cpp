/*
 * Starts a helper through posix_spawnp with its standard streams on /dev/null and, when given a
 * port, polls every 20 ms for up to 10 s until it accepts there. The destructor sends SIGTERM,
 * waits about 2 s, then sends SIGKILL and waits without a limit, so the helper is always reaped.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "child_process.h"
#include "loopback_socket.h"

extern char** environ;

namespace velmora::test {

namespace {

// Non-blocking wait: true only when this call reaped the process; a process still running gives 0,
// so false.
bool Exited(long pid) {
  int status = 0;
  return ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG) == pid;
}

// The process id of program started with its output discarded, or -1.
long Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int failed = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

}  // namespace

std::string HostPath(const std::string& linuxPath) { return linuxPath; }

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : pid_(Spawn(argv)) {
  ready_ = pid_ > 0;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, int port)
    : pid_(Spawn(argv)), port_(port) {
  if (pid_ <= 0) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ready_ && std::chrono::steady_clock::now() < deadline) {
    // A helper that exits before accepting is reaped here, and pid_ -1 then keeps the destructor
    // from signalling it.
    if (Exited(pid_)) {
      pid_ = -1;
      return;
    }
    ready_ = socket::Accepts(port);
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  auto pid = static_cast<pid_t>(pid_);
  ::kill(pid, SIGTERM);
  bool reaped = false;
  // 100 tries of 20 ms give about 2 s for a clean exit.
  for (int i = 0; i < 100 && !(reaped = Exited(pid_)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!reaped) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

}  // namespace velmora::test
