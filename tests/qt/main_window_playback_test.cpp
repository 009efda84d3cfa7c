// The real window with the real GStreamer player and a silent sink that plays
// in real time, fed by a loopback HTTP server.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/playback_state.h"
#include "event_wait.h"
#include "file_bytes.h"
#include "qt/main_window.h"
#include "qt/media_player.h"
#include "qt/message_box.h"
#include "range_file_server.h"
#include "recording_opener.h"
#include "window_fixture.h"

namespace velmora {
namespace {

using test::WaitUntil;

using test::LoopbackServer;

constexpr const char* kSilentSink = "fakesink sync=true";

// An update page whose file description publishes version.
std::string UpdatePage(const std::string& version) {
  return "<td><span>\xE6\x96\x87\xE4\xBB\xB6\xE6\x8F\x8F\xE8\xBF\xB0\xEF\xBC\x9A</span><br>\n" +
         version + "%7Chttp://127.0.0.1/download%7Cnote...</td>\n";
}

class WindowPlayback : public test::QtWindowTest {
 protected:
  void SetUp() override {
    QtWindowTest::SetUp();
    test::ResetPlaybackState();
  }

  // Not shown yet: showing it starts the update check.
  std::unique_ptr<QtMainWindow> Make(const std::string& updateUrl) {
    return std::make_unique<QtMainWindow>(AppConfig{Text("www.kuwo.cn"), Text(updateUrl)}, player);
  }

  // Puts the tone's address into 编辑框2 and clicks 在线播放.
  void ClickPlay(QtMainWindow& window) {
    Find<QLineEdit>(window, "编辑框2")->setText(QString::fromStdString(server.Url("/tone.mp3")));
    QTest::mouseClick(Find<QPushButton>(window, "按钮2"), Qt::LeftButton);
  }

  LoopbackServer server{test::ServeFiles(
      {{"/tone.mp3", {"audio/mpeg", test::ReadFileBytes(VELMORA_TEST_DATA "/tone_2500ms.mp3")}}})};
  // Declared after the server so that it is torn down first.
  GstMediaPlayer player{kSilentSink};
};

TEST_F(WindowPlayback, PlayButtonPlaysTheAddressAndTheSliderAndReadOutFollow) {
  // The update page is a closed port: the check gives up and the window stays.
  auto window = Make(test::RefusedUrl("/velmora"));
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* slider = Find<QSlider>(*window, "滑块条1");
  auto* label = Find<QLabel>(*window, "标签2");
  std::vector<int> positions;
  QObject::connect(slider, &QSlider::valueChanged, [&](int value) { positions.push_back(value); });

  ClickPlay(*window);
  // The tone lasts 2.5 s, the timer ticks every second: the read-out counts
  // down from a total of 00:02 while the slider climbs to 100.
  const QString total = QStringLiteral("总时间:00:02   -  ");
  std::vector<QString> readOuts;
  ASSERT_TRUE(WaitUntil(
      [&] {
        QString text = label->text();
        if (text.startsWith(total) && (readOuts.empty() || readOuts.back() != text))
          readOuts.push_back(text);
        return slider->value() == 100;
      },
      8000));
  EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](int p) {
    return p > 1 && p < 100;
  })) << "no tick while it played";
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_GE(readOuts.size(), 2u) << "the read-out did not move";
  EXPECT_TRUE(WaitUntil([&] { return label->text() == total + QStringLiteral("00:00"); }, 2500));
  EXPECT_TRUE(QtMessageBox::TakeRecorded().empty());
}

// The player that plays while the update check ends the program.
GstMediaPlayer* playerAtExit = nullptr;

TEST_F(WindowPlayback, UpdateExitStopsThePlayerBeforeTheProcessEnds) {
  test::RecordingOpener opener;
  EXPECT_EXIT(
      {
        LoopbackServer updatePage(LoopbackServer::Reply(UpdatePage("1.1")));
        auto window = Make(updatePage.Url("/velmora"));
        ClickPlay(*window);
        if (!WaitUntil([&] { return player.MediaPosition() > 100; }, 5000)) std::_Exit(4);
        playerAtExit = &player;
        // std::exit leaves the player alive: what it holds at exit shows here.
        std::atexit([] {
          if (playerAtExit->MediaPosition() == -1 && playerAtExit->MediaLengthMs() == 0)
            fputs("player closed\n", stderr);
        });
        window->show();  // the update check finds 1.1 and ends the program
        QTest::qWait(10000);
        fputs("still running\n", stderr);
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "player closed");
  EXPECT_EQ(opener.Opened(1), std::vector<std::string>{"http://127.0.0.1/download"});
}

}  // namespace
}  // namespace velmora
