/*
 * Runs the curl tool as a child process and reports its exit, and supplies a libcurl write
 * callback that appends each received block to a string.
 */
#include "baselines.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace velmora::bench {

bool RunCurlTool(const std::string& url) {
  const char* argv[] = {"curl", "-s", "-o", "/dev/null", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
  int status = 0;
  waitpid(pid, &status, 0);
  // A run killed by a signal or exiting nonzero counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::size_t AppendToString(char* data, std::size_t size, std::size_t count, void* buffer) {
  static_cast<std::string*>(buffer)->append(data, size * count);
  // Returning size * count tells libcurl the whole block was taken; any other count would end the
  // transfer.
  return size * count;
}

}  // namespace velmora::bench
