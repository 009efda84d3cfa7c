// Peak memory of velmora-cli downloading a 1 GiB file from a loopback
// server, against `curl -o` fetching the same file in the same run, and
// against velmora-cli downloading 1 MiB: a flat figure holds no body in
// memory. Both peaks are read by GNU time (maximum resident set size).
// Given a Wine loader and velmora-cli.exe's test build, the Windows program
// downloads the same two files under Wine as well (Wine's own process is the
// program's, so its peak is the program's plus Wine's share).
// Usage: download_bench [scratch-dir [wine-loader velmora_cli_loopback.exe]]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "loopback_server.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using velmora::test::Connection;
using velmora::test::HttpRequest;
using velmora::test::LoopbackServer;

constexpr int kServicePort = 39527;  // the service of the loopback build
constexpr long long kLargeBytes = 1LL << 30;
constexpr long long kSmallBytes = 1LL << 20;

// Streams size bytes of a fixed pattern, a block at a time.
void SendFile(Connection& c, long long size) {
  c.Send("HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " + std::to_string(size) +
         "\r\n\r\n");
  std::string block(256 * 1024, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
  for (long long sent = 0; sent < size; sent += static_cast<long long>(block.size()))
    if (!c.Send(std::string_view(block).substr(
            0, static_cast<std::size_t>(std::min<long long>(size - sent, block.size())))))
      return;
}

// Runs argv under GNU time: its peak resident set in KiB, or -1.
long PeakKib(const std::vector<std::string>& command, const fs::path& scratch) {
  fs::path report = scratch / "time.txt";
  std::vector<std::string> args{"/usr/bin/time", "-f", "%M", "-o", report.string()};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  long kib = -1;
  std::ifstream(report) >> kib;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kib : -1;
}

// The command that downloads song id into dir: the Linux program, or the
// Windows one under Wine, which sees the Linux root as drive Z:.
std::vector<std::string> CliCommand(const std::vector<std::string>& wine, const std::string& id,
                                    const fs::path& dir) {
  if (wine.empty()) return {VELMORA_CLI_EXE, "download", id, "-o", dir.string()};
  std::string windowsDir = "Z:" + dir.string();
  for (char& c : windowsDir)
    if (c == '/') c = '\\';
  return {wine[0], wine[1], "download", id, "-o", windowsDir};
}

// Peak KiB of the 1 GiB and the 1 MiB download; -1 for a run that failed.
std::pair<long, long> CliPeaks(const std::vector<std::string>& wine, const fs::path& scratch) {
  long large = PeakKib(CliCommand(wine, "large", scratch), scratch);
  std::error_code error;
  if (fs::file_size(scratch / "large.mp3", error) != static_cast<std::uintmax_t>(kLargeBytes))
    large = -1;
  fs::remove(scratch / "large.mp3");
  long small = PeakKib(CliCommand(wine, "small", scratch), scratch);
  fs::remove(scratch / "small.mp3");
  return {large, small};
}

}  // namespace

int main(int argc, char** argv) {
  fs::path scratch =
      fs::path(argc > 1 ? argv[1] : fs::temp_directory_path()) / "velmora_download_bench";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  LoopbackServer server(
      [](const HttpRequest& request, Connection& c) {
        std::string path = request.line.substr(4, request.line.find(' ', 4) - 4);
        if (path.starts_with("/api/")) {
          std::string file = path.find("mid=large") != std::string::npos ? "large" : "small";
          std::string answer = "{\"url\":\"http://127.0.0.1:" + std::to_string(kServicePort) + "/" +
                               file + ".mp3\"}";
          c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(answer.size()) +
                 "\r\n\r\n" + answer);
        } else {
          SendFile(c, path == "/large.mp3" ? kLargeBytes : kSmallBytes);
        }
      },
      kServicePort);

  std::string url = "http://127.0.0.1:" + std::to_string(kServicePort) + "/large.mp3";
  long curl = PeakKib({"curl", "-s", "-o", (scratch / "curl.mp3").string(), url}, scratch);
  fs::remove(scratch / "curl.mp3");
  auto [large, small] = CliPeaks({}, scratch);
  std::vector<std::string> wine;
  if (argc > 3) wine = {argv[2], argv[3]};
  auto [wineLarge, wineSmall] =
      wine.empty() ? std::pair<long, long>(1, 1) : CliPeaks(wine, scratch);
  fs::remove_all(scratch);
  if (curl <= 0 || large <= 0 || small <= 0 || wineLarge <= 0 || wineSmall <= 0) {
    std::fprintf(stderr, "download_bench: a run failed\n");
    return 1;
  }
  std::printf("peak memory, 1 GiB download: velmora-cli %ld KiB, curl -o %ld KiB: ratio %.2f\n",
              large, curl, static_cast<double>(large) / static_cast<double>(curl));
  std::printf("velmora-cli, 1 GiB against 1 MiB: %ld KiB / %ld KiB: ratio %.2f\n", large, small,
              static_cast<double>(large) / static_cast<double>(small));
  if (!wine.empty())
    std::printf("velmora-cli.exe under Wine, 1 GiB against 1 MiB: %ld KiB / %ld KiB: ratio %.2f\n",
                wineLarge, wineSmall,
                static_cast<double>(wineLarge) / static_cast<double>(wineSmall));
  return 0;
}
