// Peak memory and wall time of velmora-cli downloading a 1 GiB file from a
// loopback server, against `curl -o` fetching the same file in the same run
// (medians of alternating runs), and velmora-cli's peak against its own
// 1 MiB download: a flat figure holds no body in memory. Peaks are read by
// GNU time (maximum resident set size).
// Given a Wine loader and velmora-cli.exe's test build, the Windows program
// downloads the same two files under Wine as well, once each (Wine's own
// process is the program's, so its peak is the program's plus Wine's share).
// Usage: download_bench [scratch-dir [wine-loader velmora_cli_loopback.exe]]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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
constexpr int kRounds = 5;  // alternating runs of each program on the large file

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

struct RunFigures {
  long peakKib = -1;  // -1: the run failed
  double seconds = 0;
};

// Runs argv under GNU time: its peak resident set and its wall time.
RunFigures Run(const std::vector<std::string>& command, const fs::path& scratch) {
  fs::path report = scratch / "time.txt";
  std::vector<std::string> args{"/usr/bin/time", "-f", "%M", "-o", report.string()};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  RunFigures figures;
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream(report) >> figures.peakKib;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) figures.peakKib = -1;
  return figures;
}

// Runs command, which writes file, and checks the file's size; removes it.
RunFigures Download(const std::vector<std::string>& command, const fs::path& scratch,
                    const fs::path& file, long long size) {
  RunFigures figures = Run(command, scratch);
  std::error_code error;
  if (fs::file_size(file, error) != static_cast<std::uintmax_t>(size)) figures.peakKib = -1;
  fs::remove(file, error);
  return figures;
}

template <typename Value>
Value Median(std::vector<Value> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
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

// Medians of both programs' runs on the large file, alternating which goes
// first, so that a change in the machine's load falls on both.
struct Comparison {
  RunFigures cli, curl;
  bool ok = true;
};

Comparison CompareWithCurl(const fs::path& scratch) {
  std::vector<std::string> curl{"curl", "-s", "-o", (scratch / "curl.mp3").string(),
                                "http://127.0.0.1:" + std::to_string(kServicePort) + "/large.mp3"};
  std::vector<long> cliPeaks, curlPeaks;
  std::vector<double> cliSeconds, curlSeconds;
  Comparison result;
  for (int round = 0; round < kRounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      bool cliTurn = (round + turn) % 2 == 0;
      RunFigures run = cliTurn ? Download(CliCommand({}, "large", scratch), scratch,
                                          scratch / "large.mp3", kLargeBytes)
                               : Download(curl, scratch, scratch / "curl.mp3", kLargeBytes);
      result.ok = result.ok && run.peakKib > 0;
      (cliTurn ? cliPeaks : curlPeaks).push_back(run.peakKib);
      (cliTurn ? cliSeconds : curlSeconds).push_back(run.seconds);
    }
  }
  result.cli = {Median(cliPeaks), Median(cliSeconds)};
  result.curl = {Median(curlPeaks), Median(curlSeconds)};
  return result;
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

  Comparison comparison = CompareWithCurl(scratch);
  long small =
      Download(CliCommand({}, "small", scratch), scratch, scratch / "small.mp3", kSmallBytes)
          .peakKib;
  bool underWine = argc > 3;
  RunFigures wineLarge{1, 1};
  long wineSmall = 1;
  if (underWine) {
    std::vector<std::string> wine{argv[2], argv[3]};
    wineLarge =
        Download(CliCommand(wine, "large", scratch), scratch, scratch / "large.mp3", kLargeBytes);
    wineSmall =
        Download(CliCommand(wine, "small", scratch), scratch, scratch / "small.mp3", kSmallBytes)
            .peakKib;
  }
  fs::remove_all(scratch);
  if (!comparison.ok || small <= 0 || wineLarge.peakKib <= 0 || wineSmall <= 0) {
    std::fprintf(stderr, "download_bench: a run failed\n");
    return 1;
  }
  const RunFigures& cli = comparison.cli;
  const RunFigures& curl = comparison.curl;
  std::printf("medians of %d alternating runs of each on 1 GiB:\n", kRounds);
  std::printf("peak memory, 1 GiB download: velmora-cli %ld KiB, curl -o %ld KiB: ratio %.2f\n",
              cli.peakKib, curl.peakKib,
              static_cast<double>(cli.peakKib) / static_cast<double>(curl.peakKib));
  std::printf("wall time, 1 GiB download: velmora-cli %.2f s, curl -o %.2f s: ratio %.2f\n",
              cli.seconds, curl.seconds, cli.seconds / curl.seconds);
  std::printf("velmora-cli, 1 GiB against 1 MiB: %ld KiB / %ld KiB: ratio %.2f\n", cli.peakKib,
              small, static_cast<double>(cli.peakKib) / static_cast<double>(small));
  if (underWine) {
    std::printf(
        "velmora-cli.exe under Wine, one run on 1 GiB: peak %ld KiB, against curl -o: "
        "ratio %.2f; wall time %.2f s, against curl -o: ratio %.2f\n",
        wineLarge.peakKib,
        static_cast<double>(wineLarge.peakKib) / static_cast<double>(curl.peakKib),
        wineLarge.seconds, wineLarge.seconds / curl.seconds);
    std::printf("velmora-cli.exe under Wine, 1 GiB against 1 MiB: %ld KiB / %ld KiB: ratio %.2f\n",
                wineLarge.peakKib, wineSmall,
                static_cast<double>(wineLarge.peakKib) / static_cast<double>(wineSmall));
  }
  return 0;
}
