// The whole window against services and update pages that misbehave on
// purpose: every click and the update check end, the window shows only what
// is true, and nothing but a web address reaches the opener, byte for byte.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "../qt/event_wait.h"
#include "../qt/window_fixture.h"
#include "gzip_body.h"
#include "hostile_answers.h"
#include "loopback_server.h"
#include "qt/main_window.h"
#include "qt/message_box.h"
#include "recording_opener.h"

namespace velmora {
namespace {

namespace hostile = test::hostile;
using test::Connection;
using test::HttpRequest;
using test::LoopbackServer;
using test::RecordingOpener;

std::string Json(const std::string& address) {
  return R"({"code":200,"data":{"url":")" + address + R"("}})";
}

QString Utf8(const char8_t* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

// A text for a failure message: at most 60 characters, anything but
// printable ASCII as \u escapes.
std::string Shown(const QString& text) {
  std::string shown;
  for (QChar c : text.left(60)) {
    char buffer[8];
    bool plain = c.unicode() >= 0x20 && c.unicode() < 0x7F;
    std::snprintf(buffer, sizeof buffer, plain ? "%c" : "\\u%04X", c.unicode());
    shown += buffer;
  }
  return text.size() > 60 ? shown + "..." : shown;
}

const QString kNoAnswer = Utf8(u8"712 服务器未响应!");
const QString kReadFailed = Utf8(u8"713 读取数据失败!");
const QString kNoAddress = Utf8(u8"返回结果中没有播放地址");
const QString kNoWebAddress = Utf8(u8"没有可打开的网址");

class HostileWindowTest : public test::QtWindowTest {
 protected:
  // Types songId into the input box and clicks 解析; the click's seconds.
  static double Parse(QtMainWindow& window, const QString& songId) {
    Find<QLineEdit>(window, "编辑框1")->setText(songId);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(Find<QPushButton>(window, "按钮1"), Qt::LeftButton);
    return clock.elapsed() / 1000.0;
  }
};

// The service misbehaves: the output box stays empty, its hint says why, no
// box pops up, and the click ends long before the 30 s time-out.
TEST_F(HostileWindowTest, MisbehavingServiceLeavesTheOutputBoxEmptySayingWhy) {
  const std::string cutAddress = R"({"code":200,"data":{"url":"http://127.0.0.1/a)";
  struct Case {
    const char* name;
    LoopbackServer::Handler handler;
    QString hint;
  } cases[] = {
      {"cut mid-header", hostile::Raw("HTTP/1.1 200 OK\r\nContent-Le"), kNoAnswer},
      {"cut mid-body, inside the address",
       hostile::Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + cutAddress), kReadFailed},
      {"a terabyte announced, the address cut",
       hostile::Raw("HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n" + cutAddress),
       kReadFailed},
      {"a 1 MB header line", hostile::Raw(hostile::HugeHeaderLine(1 << 20, Json("http://x/"))),
       kNoAnswer},
      {"a redirect loop", hostile::RedirectsToItself(), kNoAnswer},
      {"a redirect to file:", hostile::RedirectsTo("file:///etc/passwd"), kNoAddress},
      {"a redirect to ftp:", hostile::RedirectsTo("ftp://127.0.0.1/a.mp3"), kNoAddress},
      {"a redirect to gopher:", hostile::RedirectsTo("gopher://127.0.0.1/1"), kNoAddress},
      {"garbage instead of HTTP", hostile::Raw(hostile::Garbage(64 << 10)), kNoAnswer},
      {"a connection reset at once", hostile::ResetsAtOnce(), kNoAnswer},
      {"a bad chunk size", hostile::Raw(hostile::BadChunk("zz", Json("http://x/"))), kReadFailed},
      {"a gzip body not asked for",
       hostile::Raw("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" +
                    test::Gzip(Json("http://127.0.0.1/a.mp3"))),
       kNoAddress},
  };
  // Song i gets the answer of case i.
  LoopbackServer service([&](const HttpRequest& request, Connection& c) {
    cases[std::stoi(request.line.substr(request.line.find("mid=") + 4))].handler(request, c);
  });
  auto window = Open(service);
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    output->setText(QStringLiteral("stale"));
    double seconds = Parse(*window, QString::number(index++));
    EXPECT_EQ(output->text(), QString());
    EXPECT_EQ(output->placeholderText(), c.hint);
    EXPECT_TRUE(QtMessageBox::TakeRecorded().empty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_LT(seconds, 5);
    std::printf("[measured] window, %s: %.2f s\n", c.name, seconds);
  }
}

// Ten thousand cookies before a sound answer change nothing the user sees.
TEST_F(HostileWindowTest, TenThousandCookiesLeaveTheAnswerAsItIs) {
  LoopbackServer service(
      hostile::Raw(hostile::ManySetCookieLines(10000, Json("http://127.0.0.1/a.mp3"))));
  auto window = Open(service);
  double seconds = Parse(*window, QStringLiteral("215257"));
  EXPECT_EQ(Find<QLineEdit>(*window, "编辑框2")->text(), QStringLiteral("http://127.0.0.1/a.mp3"));
  EXPECT_LT(seconds, 10);
  std::printf("[measured] window, 10000 cookies: %.2f s\n", seconds);
}

// Whatever address the service answers or the user pastes, 按钮3 hands the
// opener exactly the box's text as its one argument, or nothing and a notice
// when the box holds no web address or a character code page 936 cannot hold.
TEST_F(HostileWindowTest, AnsweredAddressesReachTheOpenerAsTheBoxShowsThemOrNotAtAll) {
  struct Case {
    const char* name;
    std::string address;  // raw bytes inside the answer
    bool opens;
    bool fitsOneArgument = true;  // a process argument holds at most 128 KiB
  } cases[] = {
      {"CR LF and a header", "http://127.0.0.1/a\r\nX-Evil: 1", false},
      {"a bare LF", "http://127.0.0.1/a\nb", false},
      {"NUL", std::string("http://127.0.0.1/a\0b", 20), false},
      {"GBK text", "http://127.0.0.1/\xB8\xE8", true},
      {"an invalid GBK pair", "http://127.0.0.1/a\x81\x7F", false},
      // The lead byte takes the quote after it: the answer holds no address.
      {"a lone GBK lead byte", "http://127.0.0.1/a\x81", false},
      // The box shows U+FFFD, which code page 936 cannot hold.
      {"invalid UTF-8", "http://127.0.0.1/\xC3\x28\xFF\xFE", false},
      {"shell metacharacters", "http://127.0.0.1/a;id|x&y`id`$(id)${IFS}<>'*?\\", true},
      {"shell metacharacters after a blank", "http://127.0.0.1/a b;id", false},
      {"a scheme that is no web", "file:///etc/passwd", false},
      {"a script", "javascript:alert(1)", false},
      // The box holds it whole and hands it on, but xdg-open cannot start
      // with it.
      {"1 MB of text", "http://127.0.0.1/" + std::string(1 << 20, 'a'), true, false},
      {"a sound address, last", "http://127.0.0.1/last.mp3", true},
  };
  // Song i gets the address of case i.
  LoopbackServer service([&](const HttpRequest& request, Connection& c) {
    int index = std::stoi(request.line.substr(request.line.find("mid=") + 4));
    LoopbackServer::Reply(Json(cases[index].address))(request, c);
  });
  RecordingOpener opener;
  auto window = Open(service);
  auto* output = Find<QLineEdit>(*window, "编辑框2");
  std::vector<std::string> expected;
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parse(*window, QString::number(index++));
    QString box = output->text();
    QTest::mouseClick(Find<QPushButton>(*window, "按钮3"), Qt::LeftButton);
    auto shown = QtMessageBox::TakeRecorded();
    if (c.opens) {
      if (c.fitsOneArgument) expected.push_back(box.toStdString());
      EXPECT_TRUE(shown.empty());
    } else {
      EXPECT_EQ(shown.size(), 1u);
      if (!shown.empty()) {
        EXPECT_EQ(shown[0].text, kNoWebAddress);
      }
    }
    std::printf("[measured] %s: box of %lld characters: %s\n", c.name,
                static_cast<long long>(box.size()), Shown(box).c_str());
  }
  output->setText(QStringLiteral("http://127.0.0.1/\U0001F600"));  // pasted by the user
  QTest::mouseClick(Find<QPushButton>(*window, "按钮3"), Qt::LeftButton);
  EXPECT_EQ(QtMessageBox::TakeRecorded().size(), 1u);
  output->setText(QStringLiteral("http://127.0.0.1/pasted"));
  QTest::mouseClick(Find<QPushButton>(*window, "按钮3"), Qt::LeftButton);
  expected.push_back("http://127.0.0.1/pasted");
  std::vector<std::string> opened = opener.Opened(expected.size());
  ASSERT_EQ(opened.size(), expected.size());
  for (std::size_t i = 0; i < opened.size(); ++i)
    EXPECT_TRUE(opened[i] == expected[i])
        << "opened " << Shown(QString::fromStdString(opened[i])) << ", the box "
        << Shown(QString::fromStdString(expected[i]));
}

// Whatever the user types or pastes into the input box, the service gets
// one request line and the fixed header lines, nothing more.
TEST_F(HostileWindowTest, InputBoxTextsSendOneRequestLineAndNoOtherHeader) {
  const QString cases[] = {
      QStringLiteral("215257\r\nX-Injected: 1"),
      QStringLiteral("1\nHost: evil.invalid"),
      QStringLiteral("1\r\n\r\nGET /second HTTP/1.1\r\nHost: 127.0.0.1"),
      QStringLiteral("https://www.kuwo.cn/play_detail/1\r\nCookie: a=b"),
      QString::fromLatin1("\x01\x08\x1b[31m\x7f\t1\x0b\x0c"),
      QStringLiteral("1%0D%0AX-Injected:%201"),
      QString(1 << 20, QLatin1Char('9')),
  };
  LoopbackServer service(LoopbackServer::Reply(Json("http://127.0.0.1/a.mp3")));
  auto window = Open(service);
  const std::string host = service.Host();
  const std::string headers =
      "Host: " + host +
      "\r\n"
      "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
      "Accept: text/html, application/xhtml+xml, */*\r\n"
      "Accept-Encoding: identity\r\n"
      "Accept-Language: zh-cn\r\n"
      "Cache-Control: no-cache\r\n";
  int asked = 0;
  for (const QString& input : cases) {
    SCOPED_TRACE(input.left(40).toStdString());
    double seconds = Parse(*window, input);
    EXPECT_EQ(service.RequestCount(), ++asked);
    if (service.RequestCount() == 0) continue;
    HttpRequest request = service.Requests().back();
    EXPECT_EQ(request.raw, request.line + "\r\n" + request.headers + "\r\n");
    EXPECT_EQ(request.headers, headers);
    EXPECT_TRUE(request.line.starts_with("GET /api/v1/www/music/playUrl?mid=")) << request.line;
    EXPECT_TRUE(request.line.ends_with("&type=dabai HTTP/1.1")) << request.line;
    std::string target = request.line.substr(4, request.line.size() - 13);
    for (char byte : target) {
      auto b = static_cast<unsigned char>(byte);
      EXPECT_TRUE(b > 0x20 && b < 0x7F) << "byte " << int{b} << " in the request line";
    }
    EXPECT_EQ(Find<QLineEdit>(*window, "编辑框2")->text(),
              QStringLiteral("http://127.0.0.1/a.mp3"));
    std::printf("[measured] input of %lld characters: line of %zu bytes, %.2f s\n",
                static_cast<long long>(input.size()), request.line.size(), seconds);
  }
}

// The update page misbehaves: the check ends within its 6.6 s, tells the
// user nothing, opens nothing, and the window goes on.
TEST_F(HostileWindowTest, HostileUpdatePagesShowAndOpenNothing) {
  const std::string marker =
      "<td><span>\xE6\x96\x87\xE4\xBB\xB6\xE6\x8F\x8F\xE8\xBF\xB0\xEF\xBC\x9A"
      "</span><br>\n";
  auto publishing = [&](const std::string& address) {
    return LoopbackServer::Reply(marker + "1.1%7C" + address + "%7Cnote...</td>\n");
  };
  struct Case {
    const char* name;
    LoopbackServer::Handler handler;
  } cases[] = {
      {"never answers", hostile::NeverAnswers()},
      {"status line, then a stall", hostile::StatusLineThenStall()},
      {"a gibibyte announced", hostile::LargeBody(std::size_t{1} << 30, marker)},
      {"64 MiB unannounced",
       [](const HttpRequest&, Connection& c) {
         c.Send("HTTP/1.0 200 OK\r\n\r\n");
         const std::string filler(1 << 20, 'x');
         for (int i = 0; i < 64 && c.Send(filler); ++i) {
         }
       }},
      {"a redirect loop", hostile::RedirectsToItself()},
      {"a redirect to file:", hostile::RedirectsTo("file:///etc/passwd")},
      {"publishes file:", publishing("file:///etc/passwd")},
      {"publishes ftp:", publishing("ftp://127.0.0.1/v1.1")},
      {"publishes gopher:", publishing("gopher://127.0.0.1/1")},
      {"publishes an address with CR LF", publishing("http://127.0.0.1/a%0D%0Ab")},
      {"publishes an address with a blank", publishing("http://127.0.0.1/a+b")},
  };
  LoopbackServer service(LoopbackServer::Reply("{}"));
  RecordingOpener opener;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer page(c.handler);
    auto window = std::make_unique<QtMainWindow>(
        AppConfig{Text(service.Host()), Text(page.Url("/v"))}, player_);
    bool checkEnded = false;
    QObject::connect(window.get(), &QtMainWindow::created, [&] { checkEnded = true; });
    QElapsedTimer clock;
    clock.start();
    window->show();
    EXPECT_TRUE(test::WaitUntil([&] { return checkEnded; }, 15000));
    double seconds = clock.elapsed() / 1000.0;
    EXPECT_LT(seconds, 8);
    EXPECT_TRUE(QtMessageBox::TakeRecorded().empty());
    EXPECT_TRUE(window->isVisible());
    std::printf("[measured] update page, %s: %.2f s, %d reads\n", c.name, seconds,
                page.RequestCount());
  }
  // Only the home page button's address reaches the opener.
  LoopbackServer page(LoopbackServer::Reply("{}"));
  auto window = Open(service, page.Url("/v"));
  QTest::mouseClick(Find<QPushButton>(*window, "按钮4"), Qt::LeftButton);
  EXPECT_EQ(opener.Opened(1),
            std::vector<std::string>{"https://127.0.0.1:" + std::to_string(service.port())});
}

}  // namespace
}  // namespace velmora
