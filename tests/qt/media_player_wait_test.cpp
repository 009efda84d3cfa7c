// The player's waits: they end once waits are aborted (the window has
// closed), and an open nested in a wait takes the player over.

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <thread>

#include "file_bytes.h"
#include "loopback_server.h"
#include "qt/media_player.h"
#include "range_file_server.h"
#include "sys/event_loop.h"
#include "sys/wait_abort.h"
#include "text/text.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(GstPlayerWaitTest, AbortEndsAnOpenOnASilentServer) {
  test::LoopbackServer silent(
      [](const test::HttpRequest&, test::Connection& c) { c.Stall(60000); });
  test::LoopbackServer audio(test::LoopbackServer::Reply(
      test::ReadFileBytes(std::string(VELMORA_TEST_DATA) + "/tone_1500ms.flac"), "200 OK",
      "Content-Type: audio/flac\r\n"));
  GstMediaPlayer player("fakesink sync=true", 30s);

  std::thread closer([] {
    std::this_thread::sleep_for(500ms);
    SetWaitsAborted(true);
  });
  Clock::time_point start = Clock::now();
  bool opened = player.MediaOpen(Text(silent.Url("/tone.mp3")));
  auto took = Clock::now() - start;
  closer.join();
  SetWaitsAborted(false);
  EXPECT_FALSE(opened);
  EXPECT_LT(took, 10s) << "far less than the 30 s the open may wait";
  EXPECT_EQ(player.MediaPosition(), -1);

  EXPECT_TRUE(player.MediaOpen(Text(audio.Url("/tone.flac"))));
  EXPECT_GT(player.MediaLengthMs(), 1000);
}

// A second click on the play button while the first open still waits: the
// later open wins, and the earlier one leaves its medium alone.
TEST(GstPlayerWaitTest, NestedOpenTakesThePlayerOver) {
  test::LoopbackServer silent(
      [](const test::HttpRequest&, test::Connection& c) { c.Stall(60000); });
  test::LoopbackServer audio(test::LoopbackServer::Reply(
      test::ReadFileBytes(std::string(VELMORA_TEST_DATA) + "/tone_1500ms.flac"), "200 OK",
      "Content-Type: audio/flac\r\n"));
  GstMediaPlayer player("fakesink sync=true", 5s);
  InstallEventLoop(PlatformEventLoop());
  bool innerOpened = false;
  QTimer::singleShot(300, [&] { innerOpened = player.MediaOpen(Text(audio.Url("/tone.flac"))); });

  bool outerOpened = player.MediaOpen(Text(silent.Url("/tone.mp3")));
  InstallEventLoop({});

  EXPECT_TRUE(innerOpened);
  EXPECT_FALSE(outerOpened);
  EXPECT_GT(player.MediaLengthMs(), 1000) << "the nested open's medium stays open";
  EXPECT_TRUE(player.MediaPlay(-1));
}

}  // namespace
}  // namespace velmora
