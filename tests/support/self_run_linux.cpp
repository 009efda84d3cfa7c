/*
 * Runs this test executable again as a child. It finds its own path through /proc/self/exe and
 * builds the child's environment from environ, dropping the names being set and appending the
 * given pairs. It starts the child through posix_spawn with a gtest filter, then polls waitpid
 * every 20 ms until the child exits or the timeout passes. A child past the timeout is killed and
 * reaped before -1 is returned.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

#include "self_run.h"

extern char** environ;

namespace velmora::test {

int RunSelf(const std::string& filter, const Environment& environment, int timeoutMs) {
  char self[PATH_MAX] = {};
  // self is zero-filled and readlink may use one byte less than its size, so the path stays
  // NUL-terminated; readlink adds no terminator.
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  std::string filterArgument = "--gtest_filter=" + filter;
  char* argv[] = {self, filterArgument.data(), nullptr};

  // This process's variables, those named in environment replaced.
  std::vector<std::string> added;
  for (const auto& [name, value] : environment) added.push_back(name + "=" + value);
  std::vector<char*> env;
  for (char** variable = environ; *variable; ++variable) {
    bool replaced = false;
    for (const auto& [name, value] : environment)
      replaced |= std::strncmp(*variable, (name + "=").c_str(), name.size() + 1) == 0;
    if (!replaced) env.push_back(*variable);
  }
  // The pointers refer into added, which lives until the child has been spawned.
  for (std::string& variable : added) env.push_back(variable.data());
  env.push_back(nullptr);

  pid_t pid = -1;
  // With no file actions, the child shares this process's stdin, stdout and stderr.
  if (::posix_spawn(&pid, self, nullptr, nullptr, argv, env.data()) != 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child ended by a signal returns -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace velmora::test
