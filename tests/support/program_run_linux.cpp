/*
 * Runs a program through fork and execv with three pipes. The parent writes the whole input and
 * closes the pipe to the child's stdin. It then polls the child's stdout and stderr, collecting
 * both until each reaches end of file or the deadline passes. Past the deadline the child is
 * killed with SIGKILL. It is reaped in every case, and a status is recorded only for a normal exit
 * within the bound.
 */
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "program_run.h"

namespace velmora::test {

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input, int boundMs) {
  // argv points into program and arguments, which outlive execv. The const_cast only matches
  // execv's parameter type.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int in[2], out[2], err[2];
  ProgramRun run;
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return run;
  pid_t child = fork();
  // In the child, every pipe descriptor is closed after the dup2 calls. Otherwise the child's own
  // copy of the stdin write end would keep it from ever seeing end of input.
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    for (const char* proxy :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      unsetenv(proxy);
    execv(argv[0], argv.data());
    // When execv fails, _exit(127) ends the child without running exit handlers or flushing the
    // parent's copied stdio buffers.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // The inputs are small: the pipe holds them without the child reading.
  signal(SIGPIPE, SIG_IGN);
  [[maybe_unused]] ssize_t sent = write(in[1], input.data(), input.size());
  close(in[1]);

  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  bool late = false;
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    // A passed deadline, a poll timeout and a poll error all count as late.
    if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) {
      late = true;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up without data still leads to a read, which returns 0 and marks that stream
      // closed.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  // A late child is killed before waitpid, so the wait cannot block past the bound.
  if (late) kill(child, SIGKILL);
  int status = 0;
  // A child ended by a signal, or one killed as late, leaves status at -1.
  if (waitpid(child, &status, 0) == child && WIFEXITED(status) && !late)
    run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace velmora::test
