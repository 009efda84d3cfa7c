// Times a click on 解析 until the output box holds the address, against a
// music service stand-in on loopback, and the same request made in the same
// run by the curl tool and by plain libcurl in this process, alternating;
// WebRequest on its own shows what the window adds.
// The first click also pays for loading libcurl; it is shown on its own and
// the medians cover the clicks after it. Usage: resolve_bench [runs]

#include <curl/curl.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/media_player_gst.h"
#include "app/main_window_qt.h"
#include "baselines.h"
#include "http/web_request.h"
#include "loopback_server.h"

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

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
  QApplication app(argc, argv);
  velmora::test::LoopbackServer service(velmora::test::LoopbackServer::Reply(
      std::string(R"({"code":200,"msg":"success","data":{"url":")") + kAddress + "\"}}"));
  const std::string host = "127.0.0.1:" + std::to_string(service.port());
  const std::string url = "http://" + host + "/api/v1/www/music/playUrl?mid=215257&type=dabai";

  velmora::GstMediaPlayer player;
  // No update page: the check fails at once on a refused address.
  velmora::MainWindow window({velmora::Text(host), velmora::Text("http://127.0.0.1:1/")}, player);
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
  return 0;
}
