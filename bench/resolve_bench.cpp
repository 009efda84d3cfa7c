// Times a click on 解析 until the output box holds the address, against a
// music service stand-in on loopback, and the same request made in the same
// run by the curl tool and by plain libcurl in this process, alternating;
// WebRequest on its own shows what the window adds.
// The first click also pays for loading libcurl; it is shown on its own and
// the medians cover the clicks after it.
// Then the window's longest unresponsive moment: the longest gap between the
// ticks of a 5 ms timer while a click takes a 300 MB answer (the address at
// its end) through 解析, against the longest gap of the same timer while the
// window idles as long. Usage: resolve_bench [runs]

#include <curl/curl.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baselines.h"
#include "hostile_answers.h"
#include "http/web_request.h"
#include "loopback_server.h"
#include "qt/main_window.h"
#include "qt/media_player.h"
#include "sys/event_loop.h"

namespace {

const char kAddress[] = "http://127.0.0.1/x.mp3";

bool FetchWithLibcurl(const std::string& url) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::string body;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, velmora::bench::AppendToString);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  return curl_easy_perform(curl.get()) == CURLE_OK && body.find(kAddress) != std::string::npos;
}

constexpr std::size_t kLargeAnswerBytes = std::size_t{300} << 20;

// The longest gap, in ms, between the ticks of a 5 ms timer while work runs
// on the window's thread.
template <typename Work>
double LongestTickGap(Work work) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  double longest = 0;
  QTimer ticks;
  ticks.setInterval(5);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    Clock::time_point now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  });
  ticks.start();
  last = Clock::now();
  work();
  ticks.stop();
  return std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - last).count());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
  QApplication app(argc, argv);
  velmora::InstallEventLoop(velmora::PlatformEventLoop());  // as the program's main does
  const std::string json =
      std::string(R"({"code":200,"msg":"success","data":{"url":")") + kAddress + "\"}}";
  const auto small = velmora::test::LoopbackServer::Reply(json);
  const auto large = velmora::test::hostile::LargeBody(kLargeAnswerBytes, json);
  velmora::test::LoopbackServer service(
      [&](const velmora::test::HttpRequest& request, velmora::test::Connection& c) {
        if (request.line.find("mid=large") != std::string::npos) return large(request, c);
        small(request, c);
      });
  const std::string host = service.Host();
  const std::string url = "http://" + host + "/api/v1/www/music/playUrl?mid=215257&type=dabai";

  velmora::GstMediaPlayer player;
  // No update page: the check fails at once on a refused address.
  velmora::QtMainWindow window({velmora::Text(host), velmora::Text("http://127.0.0.1:1/")}, player);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  QTest::qWait(100);  // lets the created event and its update check pass
  auto* input = window.findChild<QLineEdit*>(QStringLiteral("编辑框1"));
  auto* output = window.findChild<QLineEdit*>(QStringLiteral("编辑框2"));
  auto* parse = window.findChild<QPushButton*>(QStringLiteral("按钮1"));
  input->setText(QStringLiteral("215257"));

  auto click = [&] {
    output->clear();
    double ms = velmora::bench::MsOf([&] { QTest::mouseClick(parse, Qt::LeftButton); });
    return output->text() == QString::fromLatin1(kAddress) ? ms : -1;
  };
  double firstClick = click();
  std::vector<double> clicks, tool, library, engine;
  for (int i = 0; i < runs; ++i) {
    bool toolOk = false, libraryOk = false;
    tool.push_back(velmora::bench::MsOf([&] { toolOk = velmora::bench::RunCurlTool(url); }));
    library.push_back(velmora::bench::MsOf([&] { libraryOk = FetchWithLibcurl(url); }));
    velmora::Text answer;
    engine.push_back(
        velmora::bench::MsOf([&] { answer = velmora::WebRequest({.url = velmora::Text(url)}); }));
    clicks.push_back(click());
    bool engineOk = answer.view().find(kAddress) != std::string_view::npos;
    if (firstClick < 0 || clicks.back() < 0 || !toolOk || !libraryOk || !engineOk) {
      std::fprintf(stderr, "resolve_bench: a request failed\n");
      return 1;
    }
  }
  double c = velmora::bench::Median(clicks), t = velmora::bench::Median(tool),
         l = velmora::bench::Median(library), e = velmora::bench::Median(engine);
  std::printf("click on 解析 until the box is filled, median of %d runs\n", runs);
  std::printf("first click (loads libcurl)   %.2f ms\n", firstClick);
  std::printf("click                         %.2f ms\n", c);
  std::printf("curl tool, same request       %.2f ms\n", t);
  std::printf("libcurl in this process       %.2f ms\n", l);
  std::printf("WebRequest alone, no window   %.2f ms\n", e);
  std::printf("ratio to the curl tool        %.2f (target <= 1.2)\n", c / t);
  std::printf("ratio to in-process libcurl   %.2f\n", c / l);

  input->setText(QStringLiteral("large"));
  std::vector<double> busyGaps, idleGaps;
  for (int i = 0; i < 3; ++i) {
    double clickMs = 0;
    busyGaps.push_back(LongestTickGap([&] { clickMs = click(); }));
    if (clickMs < 0) {
      std::fprintf(stderr, "resolve_bench: the large answer failed\n");
      return 1;
    }
    idleGaps.push_back(LongestTickGap([&] { QTest::qWait(static_cast<int>(clickMs)); }));
  }
  double busy = velmora::bench::Median(busyGaps), idle = velmora::bench::Median(idleGaps);
  std::printf("longest tick gap, 300 MB answer through 解析, median of 3\n");
  std::printf("while the click runs          %.3f s (target <= 0.25)\n", busy / 1000);
  std::printf("the window idle, as long      %.3f s\n", idle / 1000);
  std::printf("ratio to idle                 %.1f\n", busy / idle);
  return 0;
}
