// Times a click on 解析 until the output box holds the address, against a
// music service stand-in on loopback, and the same GET made in the same run
// by WinHTTP alone on this thread, alternating; WebRequest on its own shows
// what the window adds, and WinHTTP alone on a thread made for the request
// what that thread costs. Each is timed from a settled window (no message
// pending), so none pays for the repaints of another. The first click is
// shown on its own and the medians cover the clicks after it.
// Usage: resolve_bench_win32 [runs]

#include <windows.h>
// after windows.h, which it needs
#include <winhttp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "baselines.h"
#include "http/web_request.h"
#include "loopback_server.h"
#include "shown_win32.h"
#include "sys/event_loop.h"
#include "win32/main_window.h"
#include "win32/media_player.h"

namespace {

const char kAddress[] = "http://127.0.0.1/x.mp3";
const wchar_t kPath[] = L"/api/v1/www/music/playUrl?mid=215257&type=dabai";

using WinHttpHandle =
    std::unique_ptr<std::remove_pointer_t<HINTERNET>, decltype(&WinHttpCloseHandle)>;

// A GET as a program on WinHTTP alone makes it: session, connection,
// request, the answer read to its end.
bool FetchWithWinHttp(INTERNET_PORT port) {
  WinHttpHandle session(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0),
                        WinHttpCloseHandle);
  if (!session) return false;
  WinHttpHandle connection(WinHttpConnect(session.get(), L"127.0.0.1", port, 0),
                           WinHttpCloseHandle);
  if (!connection) return false;
  WinHttpHandle request(WinHttpOpenRequest(connection.get(), L"GET", kPath, nullptr,
                                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0),
                        WinHttpCloseHandle);
  if (!request ||
      !WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr))
    return false;
  std::string body;
  for (DWORD available = 0;
       WinHttpQueryDataAvailable(request.get(), &available) && available > 0;) {
    std::size_t start = body.size();
    body.resize(start + available);
    DWORD read = 0;
    if (!WinHttpReadData(request.get(), body.data() + start, available, &read)) return false;
    body.resize(start + read);
  }
  return body.find(kAddress) != std::string::npos;
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
  velmora::InstallEventLoop(velmora::PlatformEventLoop());  // as the program's main does
  velmora::test::LoopbackServer service(velmora::test::LoopbackServer::Reply(
      std::string(R"({"code":200,"msg":"success","data":{"url":")") + kAddress + "\"}}"));
  const auto port = static_cast<INTERNET_PORT>(service.port());
  const std::string host = "127.0.0.1:" + std::to_string(port);
  const velmora::Text url("http://" + host + "/api/v1/www/music/playUrl?mid=215257&type=dabai");

  velmora::MciMediaPlayer player;
  velmora::Win32MainWindow window({velmora::Text(host), velmora::Text()}, player);
  // The update check, which the created event starts, is left out.
  if (!window.Create() || !velmora::bench::PumpUntilShown(window.handle(), window.kCreatedMessage))
    return 1;
  using Id = velmora::Win32MainWindow::ControlId;
  HWND output = window.Control(Id::kOutput);
  SetWindowTextW(window.Control(Id::kInput), L"215257");
  const std::wstring expected(std::begin(kAddress), std::end(kAddress) - 1);

  // Times work from a settled window.
  auto settledMs = [](auto work) {
    velmora::ProcessPendingEvents();
    return velmora::bench::MsOf(work);
  };
  // BM_CLICK returns once the click's handler has: the box is filled then.
  auto click = [&] {
    SetWindowTextW(output, L"");
    double ms = settledMs([&] { SendMessageW(window.Control(Id::kParseButton), BM_CLICK, 0, 0); });
    return WindowText(output) == expected ? ms : -1;
  };
  const double firstClick = click();
  std::vector<double> clicks, library, threaded, engine;
  for (int i = 0; i < runs; ++i) {
    bool libraryOk = false, threadedOk = false;
    library.push_back(settledMs([&] { libraryOk = FetchWithWinHttp(port); }));
    threaded.push_back(
        settledMs([&] { std::thread([&] { threadedOk = FetchWithWinHttp(port); }).join(); }));
    velmora::Text answer;
    engine.push_back(settledMs([&] { answer = velmora::WebRequest({.url = url}); }));
    clicks.push_back(click());
    const bool engineOk = answer.view().find(kAddress) != std::string_view::npos;
    if (firstClick < 0 || clicks.back() < 0 || !libraryOk || !threadedOk || !engineOk) {
      std::fprintf(stderr, "resolve_bench_win32: a request failed\n");
      return 1;
    }
  }
  using velmora::bench::Median;
  const double c = Median(clicks), l = Median(library), t = Median(threaded), e = Median(engine);
  std::printf("click on 解析 until the box is filled, median of %d runs\n", runs);
  std::printf("first click                   %.2f ms\n", firstClick);
  std::printf("click                         %.2f ms\n", c);
  std::printf("WinHTTP alone, same request   %.2f ms\n", l);
  std::printf("WinHTTP on a thread of its own %.2f ms\n", t);
  std::printf("WebRequest alone, no window   %.2f ms\n", e);
  std::printf("ratio to WinHTTP alone        %.2f (target <= 1.2)\n", c / l);
  return 0;
}
