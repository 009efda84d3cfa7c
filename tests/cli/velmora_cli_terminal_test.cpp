// velmora-cli on a pseudo-terminal: the line of a running download is
// redrawn in place, then the same final line as when redirected.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "range_file_server.h"
#include "service_stand_in.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kRunBoundMs = 60000;

struct TerminalRun {
  int status = -1;
  std::string shown;  // everything the program wrote
};

TerminalRun RunCliOnTerminal(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(VELMORA_CLI_EXE)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  TerminalRun run;
  int terminal = -1;
  pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return run;
  if (child == 0) {
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
      unsetenv(proxy);
    execv(argv[0], argv.data());
    _exit(127);
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunBoundMs);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd ready{terminal, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the child has gone
    run.shown.append(buffer, static_cast<std::size_t>(got));
  }
  close(terminal);
  if (std::chrono::steady_clock::now() >= end) kill(child, SIGKILL);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

TEST(VelmoraCliTerminalTest, ProgressLineIsRedrawnInPlace) {
  test::ServiceStandIn service;
  std::string song(2000000, 'x');
  test::LoopbackServer server(test::ServeFiles({{"/p.mp3", {"audio/mpeg", song}}}));
  service.Address("3", server.Url("/p.mp3"));
  fs::path dir = fs::temp_directory_path() / ("velmora_cli_terminal_" + std::to_string(getpid()));
  fs::remove_all(dir);

  TerminalRun run = RunCliOnTerminal({"download", "3", "-o", dir.string()});
  EXPECT_EQ(run.status, 0);
  // The progress line: name, bytes of the total, rate and time left.
  EXPECT_NE(run.shown.find("\r\033[K3.mp3  "), std::string::npos) << run.shown;
  EXPECT_NE(run.shown.find(" / 1.9 MiB  "), std::string::npos) << run.shown;
  EXPECT_NE(run.shown.find(" left"), std::string::npos) << run.shown;
  // Then the same final line as redirected (the terminal turns \n into \r\n).
  EXPECT_TRUE(
      run.shown.ends_with("\r\033[Ksaved " + (dir / "3.mp3").string() + " (2000000 bytes)\r\n"))
      << run.shown;
  EXPECT_EQ(fs::file_size(dir / "3.mp3"), song.size());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora
