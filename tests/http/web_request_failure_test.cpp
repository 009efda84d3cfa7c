// Every failure text, each from the step that writes it: the transport is
// made to fail there (failing_step.h). Option failures return at once,
// without letting the window's events run; the others let them run once,
// and a read failure keeps the answer that came.
#include <gtest/gtest.h>

#include <string>

#include "build_platform.h"
#include "failing_step.h"
#include "http/web_request.h"
#include "loopback_server.h"
#include "sys/event_loop.h"
#include "text/charset.h"
#include "text_printer.h"

namespace velmora {
namespace {

using test::FailingStep;
using test::LoopbackServer;
using test::Step;

class WebRequestFailureTest : public testing::Test {
 protected:
  void TearDown() override { InstallEventLoop({}); }
};

constexpr int kAnswerRead = -1;  // events run for each header line and more

TEST_F(WebRequestFailureTest, EachStepWritesItsOwnFailureText) {
  struct Case {
    Step step;
    std::u8string text;
    int events;
  } cases[] = {
      {Step::kPlatform, u8"700 当前系统不支持WinHttp服务!", 1},
      {Step::kCrackUrl, u8"701 解析URL地址失败!", 1},
      {Step::kOpenSession, u8"702 创建WinHttp会话失败!", 1},
      {Step::kSessionTimeouts, u8"705 设置超时时间失败!", 1},
      {Step::kConnect, u8"703 创建WinHttp连接失败!", 1},
      {Step::kOpenRequest, u8"704 创建WinHttp请求失败!", 1},
      {Step::kAnswerTimeout, u8"705 设置超时时间失败!", 1},
      {Step::kCredentials, u8"707 设置代理凭证失败!", 0},
      {Step::kCertificates, u8"忽略错误/证书错误  失败！", 0},
      {Step::kCookies, u8"708 禁止自动设置Cookies失败!", 0},
      {Step::kRedirects, u8"709 重定向设置失败!", 0},
      {Step::kHeaders, u8"710 设置协议头失败!", 1},
      {Step::kSend, u8"711 发送请求失败!", 1},
      {Step::kReceive, u8"712 服务器未响应!", 1},
      {Step::kQueryData, u8"713 读取数据失败!", kAnswerRead},
      {Step::kReadData, u8"713 读取数据失败!", kAnswerRead},
  };
  int events = 0;
  InstallEventLoop({[&] { ++events; }, {}, {}});
  int reached = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(GbkText(c.text)));
    FailingStep failing(c.step);
    if (!failing.reaches()) continue;
    ++reached;
    LoopbackServer server(failing.Answer());
    WebResponse response{.responseHeaders = Text("old headers"),
                         .responseBody = SharedBytes(Bytes("old"))};
    events = 0;
    Text result = WebRequest(failing.Request(server.Url("/step")), response);
    EXPECT_EQ(response.statusText, GbkText(c.text));
    // The typed failure is the one whose text statusText holds.
    EXPECT_EQ(response.failure ? FailureText(*response.failure) : Text(), GbkText(c.text));
    if (c.events == kAnswerRead) {
      EXPECT_GT(events, 1);
      EXPECT_TRUE(response.responseHeaders.view().starts_with("HTTP/1.1 200 OK\r\n"));
    } else {
      EXPECT_EQ(result, Text());
      EXPECT_EQ(events, c.events);
      EXPECT_EQ(response.responseHeaders, Text("old headers"));
      EXPECT_EQ(response.responseBody, "old");
    }
    failing.ExpectCleanedUp();
  }
  // WinHTTP has every step; libcurl has 701, 702, 704, 707 and 711 to 713.
  EXPECT_EQ(reached, kBuiltForWindows ? 16 : 7);
}

}  // namespace
}  // namespace velmora
