// The real velmora-cli, built with its music service on a loopback port, run
// as a child process against loopback stand-ins for the service and for the
// server of the audio files. The same cases run on Linux and, for
// velmora-cli.exe, under Wine.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "loopback_server.h"
#include "program_run.h"
#include "range_file_server.h"
#include "service_stand_in.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::Connection;
using test::HttpRequest;
using test::LoopbackServer;
using test::ProgramRun;

constexpr int kRunBoundMs = 60000;
// How a message in the service's own words begins: 服务返回：
const std::string kFromService = "\xE6\x9C\x8D\xE5\x8A\xA1\xE8\xBF\x94\xE5\x9B\x9E\xEF\xBC\x9A";

ProgramRun RunCli(const std::vector<std::string>& args, const std::string& input = "") {
  return test::RunProgram(test::HostPath(VELMORA_CLI_EXE), args, input, kRunBoundMs);
}

// A path as the program takes and prints it: UTF-8.
std::string Utf8(const fs::path& path) {
  std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

class VelmoraCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("velmora_cli_test_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Every file under root_, relative to it, in UTF-8 with '/' between folders.
  std::vector<std::string> FilesUnderRoot() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      if (!entry.is_directory())
        files.push_back(Utf8(fs::relative(entry.path(), root_).generic_u8string()));
    std::sort(files.begin(), files.end());
    return files;
  }

  fs::path root_;
  test::ServiceStandIn service_;
};

TEST_F(VelmoraCliTest, ResolveCases) {
  service_.Address("1", "http://music.example/1.mp3");
  service_.Address("2", "http://music.example/2.flac");
  service_.Answer("713", "cut");
  service_.Answer("nl", "{\"url\":\"http://x/a\nb\x1b[2J\"}");
  // As an editor on Windows saves it: a byte order mark and CR LF line ends.
  WriteFile(root_ / "list", "\xEF\xBB\xBF# my songs\r\n\r\n  1  \r\n\t# not this\r\n2\r\n");
  // A Chinese name reaches the program whole (UTF-16 on Windows).
  std::string chineseList = Utf8(root_) + "/\xE6\xAD\x8C\xE5\x8D\x95.txt";  // 歌单.txt
  WriteFile(PathOf(chineseList),
            "\xEF\xBB\xBF"
            "2\r\n");
  std::string list = Utf8(root_ / "list");
  struct Case {
    const char* what;
    std::vector<std::string> args;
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
      {"-a after the arguments: mark, CR LF, comments and blanks skipped",
       {"resolve", "2", "-a", list},
       "",
       "http://music.example/2.flac\nhttp://music.example/1.mp3\nhttp://music.example/2.flac\n",
       "",
       0},
      {"-a with a Chinese file name",
       {"resolve", "-a", chineseList},
       "",
       "http://music.example/2.flac\n",
       "",
       0},
      {"-a - reads standard input",
       {"resolve", "-a", "-"},
       "\xEF\xBB\xBF"
       "1\r\n#x\r\n\r\nbad\r\n",
       "http://music.example/1.mp3\n",
       "velmora-cli: bad: " + kFromService + "CSRF Token Not Found!\n",
       1},
      {"no input", {"resolve", "-a", "-"}, "# only a comment\n", "", "", 64},
      {"an unreadable list", {"resolve", "-a", Utf8(root_ / "missing")}, "", "", "", 64},
      {"an unknown option", {"resolve", "--bogus", "1"}, "", "", "", 64},
      {"an unknown command", {"fetch", "1"}, "", "", "", 64},
      {"no command", {}, "", "", "", 64},
      {"-o with resolve", {"resolve", "1", "-o", "x"}, "", "", "", 64},
  };
  for (const auto& c : cases) {
    ProgramRun run = RunCli(c.args, c.input);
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
  ProgramRun help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* part :
       {"resolve INPUT...", "download INPUT... [-o DIR]", "-a <FILE>", "-o <DIR>", "--version",
        "  0   every input", "  1   some", "  2   every input failed", "  64  "})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  ProgramRun version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "velmora-cli " VELMORA_VERSION "\n");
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
  std::vector<std::string> args{"download", "42", "-o", Utf8(dir)};

  ProgramRun cut = RunCli(args);
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.out, "");
  EXPECT_NE(cut.err.find("velmora-cli: 42: "), std::string::npos) << cut.err;
  EXPECT_NE(cut.err.find("42.mp3.part is kept for a rerun"), std::string::npos) << cut.err;
  EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"out/42.mp3.part"});
  EXPECT_TRUE(ReadFile(dir / "42.mp3.part") == song.substr(0, cutAt));

  ProgramRun resumed = RunCli(args);
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(resumed.out, "saved " + Utf8(dir / "42.mp3") + " (300000 bytes, resumed at 120000)\n");
  ASSERT_EQ(server.RequestCount(), 2);
  EXPECT_EQ(server.Requests()[1].Header("Range"), "bytes=120000-");
  EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"out/42.mp3"});
  EXPECT_TRUE(ReadFile(dir / "42.mp3") == song);

  ProgramRun skipped = RunCli(args);
  EXPECT_EQ(skipped.status, 0);
  EXPECT_EQ(skipped.out, "skipped " + Utf8(dir / "42.mp3") + " (already complete)\n");
  EXPECT_EQ(server.RequestCount(), 2);
}

// What the server does with a Range: a partial file whose server ignores it
// starts afresh; one that already holds everything (a run stopped before its
// rename) gets 416 and is only renamed; a 416 for a part that is not the
// file is a failure that keeps the part.
TEST_F(VelmoraCliTest, DownloadFollowsWhatTheServerDoesWithARange) {
  const std::string song = Pattern(50000);
  LoopbackServer ranges(test::ServeFiles({{"/s.m4a", {"audio/mp4", song}}}));
  LoopbackServer wholeOnly(LoopbackServer::Reply(song));
  struct Case {
    const char* what;
    const LoopbackServer& server;
    std::string part;
    int status;
    std::string out, err;
    std::vector<std::string> files;
  } cases[] = {
      {"the whole file instead of a range",
       wholeOnly,
       "stale bytes",
       0,
       " (50000 bytes)\n",
       "",
       {"out/7.m4a"}},
      {"a 416 for a part already complete",
       ranges,
       song,
       0,
       " (50000 bytes, resumed at 50000)\n",
       "",
       {"out/7.m4a"}},
      {"a 416 for a part longer than the file",
       ranges,
       song + "x",
       2,
       "",
       "velmora-cli: 7: the server answered 416",
       {"out/7.m4a.part"}},
  };
  for (const auto& c : cases) {
    fs::path dir = root_ / "out";
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteFile(dir / "7.m4a.part", c.part);
    service_.Address("7", c.server.Url("/s.m4a"));
    int before = c.server.RequestCount();
    ProgramRun run = RunCli({"download", "7", "-o", Utf8(dir)});
    EXPECT_EQ(run.status, c.status) << c.what << run.err;
    EXPECT_EQ(run.out, c.out.empty() ? "" : "saved " + Utf8(dir / "7.m4a") + c.out) << c.what;
    EXPECT_TRUE(run.err.starts_with(c.err)) << c.what << run.err;
    EXPECT_EQ(FilesUnderRoot(), c.files) << c.what;
    if (c.status == 0) {
      EXPECT_TRUE(ReadFile(dir / "7.m4a") == song) << c.what;
    }
    EXPECT_EQ(c.server.RequestCount(), before + 1) << c.what;
    if (c.server.RequestCount() > before) {
      EXPECT_EQ(c.server.Requests().back().Header("Range"),
                "bytes=" + std::to_string(c.part.size()) + "-")
          << c.what;
    }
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
      {"a drive in the song ID", "C:x", base + "/a.mp3", "C_x.mp3"},
      {"a device name as song ID", "NUL", base + "/a.mp3", "_NUL.mp3"},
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
    ProgramRun run = RunCli({"download", "-o", Utf8(dir), "--", c.input});
    EXPECT_EQ(run.status, 0) << c.what << run.err;
    EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"out/" + c.name}) << c.what;
  }
  // Only http and https addresses are fetched.
  service_.Address("f", "file:///etc/passwd");
  ProgramRun run = RunCli({"download", "f", "-o", Utf8(root_ / "out")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "velmora-cli: f: not an http or https address: file:///etc/passwd\n");
}

// Redirects are followed to http addresses, never to another scheme; the
// name still comes from the resolved address.
TEST_F(VelmoraCliTest, DownloadFollowsRedirectsToHttpOnly) {
  LoopbackServer files(test::ServeFiles({{"/real.flac", {"audio/flac", "flac"}}}));
  std::string target = files.Url("/real.flac");
  LoopbackServer redirects([&](const HttpRequest& request, Connection& c) {
    std::string to =
        request.line.find("/file") != std::string::npos ? "file:///etc/passwd" : target;
    c.Send("HTTP/1.1 302 Found\r\nLocation: " + to +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });
  service_.Address("11", redirects.Url("/http.mp3"));
  service_.Address("12", redirects.Url("/file.mp3"));
  fs::path dir = root_ / "out";
  ProgramRun run = RunCli({"download", "11", "12", "-o", Utf8(dir)});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "saved " + Utf8(dir / "11.mp3") + " (4 bytes)\n");
  EXPECT_TRUE(run.err.starts_with("velmora-cli: 12: ")) << run.err;
  EXPECT_EQ(FilesUnderRoot(), std::vector<std::string>{"out/11.mp3"});
  EXPECT_EQ(ReadFile(dir / "11.mp3"), "flac");
}

// A failed input gets its line on standard error and the next one still
// downloads; a refused transfer leaves no file behind. Redirected, only
// plain lines come out, and a Chinese folder name comes through whole.
TEST_F(VelmoraCliTest, DownloadReportsEachFailureAndGoesOn) {
  const std::string song = Pattern(2000000);
  LoopbackServer server(
      test::ServeFiles({{"/9.mp3", {"audio/mpeg", "nine"}}, {"/p.mp3", {"audio/mpeg", song}}}));
  service_.Address("8", server.Url("/missing.mp3"));
  service_.Address("9", server.Url("/9.mp3"));
  service_.Address("3", server.Url("/p.mp3"));
  fs::path dir = PathOf(Utf8(root_) + "/\xE6\xAD\x8C\xE6\x9B\xB2");  // 歌曲
  ProgramRun run = RunCli({"download", "8", "9", "bad", "3", "-o", Utf8(dir)});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "saved " + Utf8(dir / "9.mp3") + " (4 bytes)\nsaved " + Utf8(dir / "3.mp3") +
                         " (2000000 bytes)\n");
  EXPECT_EQ(run.err,
            "velmora-cli: 8: the server answered 404\n"
            "velmora-cli: bad: " +
                kFromService + "CSRF Token Not Found!\n");
  EXPECT_EQ(FilesUnderRoot(), (std::vector<std::string>{"\xE6\xAD\x8C\xE6\x9B\xB2/3.mp3",
                                                        "\xE6\xAD\x8C\xE6\x9B\xB2/9.mp3"}));
  EXPECT_TRUE(ReadFile(dir / "3.mp3") == song);
}

}  // namespace
}  // namespace velmora
