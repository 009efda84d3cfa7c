// The real velmora-cli, built with its music service on a loopback port, run
// as a child process against loopback stand-ins for the service and for the
// server of the audio files.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"
#include "range_file_server.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::Connection;
using test::HttpRequest;
using test::LoopbackServer;

constexpr int kServicePort = 39527;  // the test build's music service
constexpr int kRunBoundMs = 60000;
// How a message in the service's own words begins: 服务返回：
const std::string kFromService = "\xE6\x9C\x8D\xE5\x8A\xA1\xE8\xBF\x94\xE5\x9B\x9E\xEF\xBC\x9A";

struct CliRun {
  int status = -1;  // the exit status; -1 when it did not exit in time
  std::string out, err;
};

QProcessEnvironment Environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* proxy :
       {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    env.remove(proxy);
  return env;
}

// Runs the program with its output on pipes.
CliRun RunCli(const QStringList& args, const std::string& input = "") {
  QProcess cli;
  cli.setProcessEnvironment(Environment());
  cli.start(VELMORA_CLI_EXE, args);
  CliRun run;
  if (!cli.waitForStarted(10000)) return run;
  cli.write(input.data(), static_cast<qint64>(input.size()));
  cli.closeWriteChannel();
  if (cli.waitForFinished(kRunBoundMs) && cli.exitStatus() == QProcess::NormalExit)
    run.status = cli.exitCode();
  else
    cli.kill();
  cli.waitForFinished(5000);
  run.out = cli.readAllStandardOutput().toStdString();
  run.err = cli.readAllStandardError().toStdString();
  return run;
}

// Runs the program on a pseudo-terminal: all it writes, and its exit status.
CliRun RunCliOnTerminal(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(VELMORA_CLI_EXE)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  CliRun run;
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
    run.out.append(buffer, static_cast<std::size_t>(got));
  }
  close(terminal);
  if (std::chrono::steady_clock::now() >= end) kill(child, SIGKILL);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

std::string ReadFile(const fs::path& path) { return test::ReadFileBytes(path.string()); }

// The music service: each song ID has its answer; any other ID is refused
// with the service's own message.
class ServiceStandIn {
 public:
  ServiceStandIn()
      : server_(
            [this](const HttpRequest& request, Connection& c) {
              std::string answer = R"({"success":false,"message":"CSRF Token Not Found!"})";
              {
                std::lock_guard<std::mutex> lock(mutex_);
                std::size_t mid = request.line.find("mid=");
                std::string id =
                    request.line.substr(mid + 4, request.line.find("&type=") - mid - 4);
                ids_.push_back(id);
                if (auto found = answers_.find(id); found != answers_.end()) answer = found->second;
              }
              if (answer == "cut") {
                c.Send("HTTP/1.1 200 OK\r\nContent-Length: 90\r\n\r\n{\"url\":\"http://x");
                return;
              }
              c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(answer.size()) +
                     "\r\n\r\n" + answer);
            },
            kServicePort) {}

  void Answer(const std::string& id, const std::string& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[id] = answer;
  }
  void Address(const std::string& id, const std::string& address) {
    Answer(id, R"({"code":200,"msg":"success","data":{"url":")" + address + R"("}})");
  }
  std::vector<std::string> Ids() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ids_;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::vector<std::string> ids_;
  LoopbackServer server_;  // last: it stops before what its handler uses goes
};

class VelmoraCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("velmora_cli_test_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Every file under root_, relative to it.
  std::vector<std::string> FilesUnderRoot() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root_).string());
    std::sort(files.begin(), files.end());
    return files;
  }

  fs::path root_;
  ServiceStandIn service_;
};

TEST_F(VelmoraCliTest, ResolveCases) {
  service_.Address("1", "http://music.example/1.mp3");
  service_.Address("2", "http://music.example/2.flac");
  service_.Answer("713", "cut");
  service_.Answer("nl", "{\"url\":\"http://x/a\nb\x1b[2J\"}");
  std::ofstream(root_ / "list") << "# my songs\n\n  1  \r\n\t# not this\n2\n";
  std::string list = (root_ / "list").string();
  struct Case {
    const char* what;
    QStringList args;
    std::string input, out, err;
    int status;
  } cases[] = {
      {"one input", {"resolve", "1"}, "", "http://music.example/1.mp3\n", "", 0},
      {"one failing among several, in input order",
       {"resolve", "2", "bad", "https://www.kuwo.cn/play_detail/1"},
       "",
       "http://music.example/2.flac\nhttp://music.example/1.mp3\n",
       "velmora-cli: bad: " + kFromService + "CSRF Token Not Found!\n",
       1},
      {"all failing, the engine's failure in UTF-8",
       {"resolve", "713", ""},
       "",
       "",
       "velmora-cli: 713: 713 "
       "\xE8\xAF\xBB\xE5\x8F\x96\xE6\x95\xB0\xE6\x8D\xAE\xE5\xA4\xB1\xE8\xB4\xA5!\n"
       "velmora-cli: : empty input\n",
       2},
      {"an address stays on one line", {"resolve", "nl"}, "", "http://x/a%0Ab%1B[2J\n", "", 0},
      {"-a after the arguments, comments and blanks skipped",
       {"resolve", "2", "-a", QString::fromStdString(list)},
       "",
       "http://music.example/2.flac\nhttp://music.example/1.mp3\nhttp://music.example/2.flac\n",
       "",
       0},
      {"-a - reads standard input",
       {"resolve", "-a", "-"},
       "#x\n1\n\nbad\n",
       "http://music.example/1.mp3\n",
       "velmora-cli: bad: " + kFromService + "CSRF Token Not Found!\n",
       1},
      {"no input", {"resolve", "-a", "-"}, "# only a comment\n", "", "", 64},
      {"an unreadable list", {"resolve", "-a", "/nonexistent/list"}, "", "", "", 64},
      {"an unknown option", {"resolve", "--bogus", "1"}, "", "", "", 64},
      {"an unknown command", {"fetch", "1"}, "", "", "", 64},
  };
  for (const auto& c : cases) {
    CliRun run = RunCli(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    if (c.status == 64)
      EXPECT_NE(run.err.find("Try 'velmora-cli --help'"), std::string::npos) << c.what;
    else
      EXPECT_EQ(run.err, c.err) << c.what;
  }
  // The song IDs reach the service as the window sends them.
  std::vector<std::string> ids = service_.Ids();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], "1");
  EXPECT_EQ(ids[1], "2");
  EXPECT_EQ(ids[2], "bad");
}

TEST_F(VelmoraCliTest, HelpAndVersion) {
  CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"resolve INPUT...", "download INPUT... [-o DIR]", "-a <FILE>",
                           "  0   every input", "  1   some", "  2   every input failed", "  64  "})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  CliRun version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "velmora-cli " VELMORA_VERSION "\n");
}

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// Saved in full, cut short and resumed with a Range request, then skipped.
TEST_F(VelmoraCliTest, DownloadResumesAPartialFileAndSkipsACompleteOne) {
  const std::string song = Pattern(300000);
  const std::size_t cutAt = 120000;
  bool cutFirst = true;
  std::mutex mutex;
  LoopbackServer::Handler files = test::ServeFiles({{"/a/song.mp3", {"audio/mpeg", song}}});
  LoopbackServer server([&](const HttpRequest& request, Connection& c) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (cutFirst) {
        cutFirst = false;
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(song.size()) + "\r\n\r\n");
        c.Send(std::string_view(song).substr(0, cutAt));
        return;  // the connection closes mid-body
      }
    }
    files(request, c);
  });
  service_.Address("42", server.Url("/a/song.mp3"));
  fs::path dir = root_ / "out";
  QStringList args{"download", "42", "-o", QString::fromStdString(dir.string())};

  CliRun cut = RunCli(args);
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.out, "");
  EXPECT_NE(cut.err.find("velmora-cli: 42: "), std::string::npos) << cut.err;
  EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"out/42.mp3.part"});
  EXPECT_EQ(ReadFile(dir / "42.mp3.part"), song.substr(0, cutAt));

  CliRun resumed = RunCli(args);
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(resumed.out,
            "saved " + (dir / "42.mp3").string() + " (300000 bytes, resumed at 120000)\n");
  ASSERT_EQ(server.RequestCount(), 2);
  EXPECT_EQ(server.Requests()[1].Header("Range"), "bytes=120000-");
  EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"out/42.mp3"});
  EXPECT_TRUE(ReadFile(dir / "42.mp3") == song);

  CliRun skipped = RunCli(args);
  EXPECT_EQ(skipped.status, 0);
  EXPECT_EQ(skipped.out, "skipped " + (dir / "42.mp3").string() + " (already complete)\n");
  EXPECT_EQ(server.RequestCount(), 2);
}

// A partial file whose server will not resume starts afresh; one that already
// holds everything (a run stopped before its rename) is only renamed.
TEST_F(VelmoraCliTest, DownloadRecoversFromWhatTheServerDoesWithARange) {
  const std::string song = Pattern(50000);
  LoopbackServer ranges(test::ServeFiles({{"/s.m4a", {"audio/mp4", song}}}));
  LoopbackServer wholeOnly(LoopbackServer::Reply(song));
  struct Case {
    const char* what;
    const LoopbackServer& server;
    std::string part, out;
  } cases[] = {
      {"whole file instead of a range", wholeOnly, "stale bytes", " (50000 bytes)\n"},
      {"part already complete", ranges, song, " (50000 bytes, resumed at 50000)\n"},
  };
  for (const auto& c : cases) {
    fs::path dir = root_ / "out";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "7.m4a.part", std::ios::binary) << c.part;
    service_.Address("7", c.server.Url("/s.m4a"));
    CliRun run = RunCli({"download", "7", "-o", QString::fromStdString(dir.string())});
    EXPECT_EQ(run.status, 0) << c.what << run.err;
    EXPECT_EQ(run.out, "saved " + (dir / "7.m4a").string() + c.out) << c.what;
    EXPECT_TRUE(ReadFile(dir / "7.m4a") == song) << c.what;
    EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"out/7.m4a"}) << c.what;
  }
}

// Whatever the input, the address or the server's headers say, the file
// lands in the output folder under a plain name.
TEST_F(VelmoraCliTest, HostileNamesStayInsideTheOutputFolder) {
  LoopbackServer server([](const HttpRequest&, Connection& c) {
    c.Send(
        "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n"
        "Content-Disposition: attachment; filename=\"../../pwned.sh\"\r\n\r\nabc");
  });
  std::string base = server.Url("");
  struct Case {
    const char* what;
    std::string input, address, name;
  } cases[] = {
      {"a climbing song ID", "../../x", base + "/a.mp3", "______x.mp3"},
      {"a link's ID with a query", "https://www.kuwo.cn/play_detail/9?a=/..", base + "/a.mp3",
       "9_a____.mp3"},
      {"encoded slashes in the extension", "5", base + "/a/..%2F..%2Fpwned.m%2Fp3", "5"},
      {"a dot-dot extension", "5", base + "/a/b...", "5"},
      {"an overlong extension", "5", base + "/a.mp3abcdefg", "5"},
      {"the extension of a query", "5", base + "/get?f=../x.sh", "5"},
      {"an option-like ID", "-rf", base + "/a.mp3", "_rf.mp3"},
  };
  for (const auto& c : cases) {
    fs::path dir = root_ / "out";
    fs::remove_all(dir);
    service_.Address(c.input.find("play_detail/") == std::string::npos ? c.input : "9?a=/..",
                     c.address);
    CliRun run = RunCli({"download", "-o", QString::fromStdString(dir.string()), "--",
                         QString::fromStdString(c.input)});
    EXPECT_EQ(run.status, 0) << c.what << run.err;
    EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"out/" + c.name}) << c.what;
  }
  // Only http and https addresses are fetched.
  service_.Address("f", "file:///etc/passwd");
  CliRun run = RunCli({"download", "f", "-o", QString::fromStdString((root_ / "out").string())});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "velmora-cli: f: not an http or https address: file:///etc/passwd\n");
}

// A failed input gets its line on standard error and the next one still
// downloads; a refused transfer leaves no file behind.
TEST_F(VelmoraCliTest, DownloadReportsEachFailureAndGoesOn) {
  LoopbackServer server(test::ServeFiles({{"/9.mp3", {"audio/mpeg", "nine"}}}));
  service_.Address("8", server.Url("/missing.mp3"));
  service_.Address("9", server.Url("/9.mp3"));
  fs::path dir = root_ / "out";
  CliRun run = RunCli({"download", "8", "9", "bad", "-o", QString::fromStdString(dir.string())});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "saved " + (dir / "9.mp3").string() + " (4 bytes)\n");
  EXPECT_EQ(run.err,
            "velmora-cli: 8: the server answered 404\n"
            "velmora-cli: bad: " +
                kFromService + "CSRF Token Not Found!\n");
  EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"out/9.mp3"});
}

// On a terminal the line of a running download is redrawn in place; piped,
// only plain lines come out.
TEST_F(VelmoraCliTest, ProgressShowsOnATerminalOnly) {
  const std::string song = Pattern(2000000);
  LoopbackServer server(test::ServeFiles({{"/p.mp3", {"audio/mpeg", song}}}));
  service_.Address("3", server.Url("/p.mp3"));
  fs::path piped = root_ / "piped", terminal = root_ / "terminal";

  CliRun plain = RunCli({"download", "3", "-o", QString::fromStdString(piped.string())});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, "saved " + (piped / "3.mp3").string() + " (2000000 bytes)\n");

  CliRun shown = RunCliOnTerminal({"download", "3", "-o", terminal.string()});
  EXPECT_EQ(shown.status, 0);
  // The progress line: name, bytes of the total, rate and time left.
  EXPECT_NE(shown.out.find("\r\033[K3.mp3  "), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find(" / 1.9 MiB  "), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find(" left"), std::string::npos) << shown.out;
  // Then the same final line as piped (the terminal turns \n into \r\n).
  EXPECT_TRUE(shown.out.ends_with("\r\033[Ksaved " + (terminal / "3.mp3").string() +
                                  " (2000000 bytes)\r\n"))
      << shown.out;
  EXPECT_TRUE(ReadFile(terminal / "3.mp3") == song);
}

}  // namespace
}  // namespace velmora
