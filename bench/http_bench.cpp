// Times WebRequest fetching a 200 MB body from a loopback server against
// three baselines measured in the same run, alternating:
//  - `curl -s -o /dev/null`, which keeps no byte of the body;
//  - plain libcurl filling one buffer sized from Content-Length and copying
//    it once, as an engine that hands the body out twice must;
//  - the same without the copy: the least any engine that keeps the body
//    can do, which shows what keeping it costs against the curl tool.
// Prints the medians and the ratios. Usage: http_bench [runs]
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "baselines.h"
#include "http/web_request.h"
#include "loopback_server.h"

namespace {

// Plain libcurl into one buffer sized from the length.
std::string FetchOneBuffer(const std::string& url, std::size_t length) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::string body;
  body.reserve(length);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_BUFFERSIZE, long{CURL_MAX_READ_SIZE});
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, velmora::bench::AppendToString);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  curl_easy_perform(curl.get());
  return body;
}

// The least an engine must do to hand the body out twice.
std::pair<std::string, std::string> FetchTwoCopies(const std::string& url, std::size_t length) {
  std::string body = FetchOneBuffer(url, length);
  std::string copy = body;
  return {std::move(body), std::move(copy)};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::string body(200 << 20, 'v');
  velmora::test::LoopbackServer server(
      [&](const velmora::test::HttpRequest&, velmora::test::Connection& c) {
        c.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
        c.Send(body);
      });
  const std::string url = server.Url("/body");

  std::vector<double> toolSeconds, oneBufferSeconds, floorSeconds, engineSeconds;
  for (int i = 0; i < runs; ++i) {
    // Outputs are freed after the clock stops: that is the caller's business.
    bool toolOk = false;
    toolSeconds.push_back(velmora::bench::MsOf([&] { toolOk = velmora::bench::RunCurlTool(url); }));
    std::string kept;
    oneBufferSeconds.push_back(
        velmora::bench::MsOf([&] { kept = FetchOneBuffer(url, body.size()); }));
    std::pair<std::string, std::string> copies;
    floorSeconds.push_back(
        velmora::bench::MsOf([&] { copies = FetchTwoCopies(url, body.size()); }));
    velmora::WebResponse response;
    velmora::Text result;
    engineSeconds.push_back(velmora::bench::MsOf(
        [&] { result = velmora::WebRequest({.url = velmora::Text(url)}, response); }));
    if (!toolOk || kept.size() != body.size() || copies.second.size() != body.size() ||
        response.responseBody.size() != body.size() ||
        result.size() != static_cast<int>(body.size())) {
      std::fprintf(stderr, "http_bench: a transfer failed\n");
      return 1;
    }
  }
  double tool = velmora::bench::Median(toolSeconds) / 1000,
         oneBuffer = velmora::bench::Median(oneBufferSeconds) / 1000,
         floor = velmora::bench::Median(floorSeconds) / 1000,
         engine = velmora::bench::Median(engineSeconds) / 1000;
  std::printf("200 MB body, median of %d runs\n", runs);
  std::printf("curl -s -o /dev/null          %.3f s\n", tool);
  std::printf("libcurl, one buffer           %.3f s\n", oneBuffer);
  std::printf("libcurl, one buffer + a copy  %.3f s\n", floor);
  std::printf("WebRequest                    %.3f s\n", engine);
  std::printf("ratio to curl                 %.2f (target <= 2.0)\n", engine / tool);
  std::printf("ratio to the two-output floor %.2f (target <= 1.05)\n", engine / floor);
  std::printf("one buffer to curl            %.2f (what keeping the body costs)\n",
              oneBuffer / tool);
  return 0;
}
