// The player's waits end once waits are aborted (the window has closed), and
// the player works again when they are allowed.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/gst_media_player.h"
#include "loopback_server.h"
#include "range_file_server.h"
#include "sys/wait_abort.h"
#include "text/text.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(GstPlayerWaitTest, AbortEndsAnOpenOnASilentServer) {
  // Each connection is stalled with no reply, so the open can end only by its own limit or by the
  // abort.
  test::LoopbackServer silent(
      [](const test::HttpRequest&, test::Connection& c) { c.Stall(60000); });
  test::LoopbackServer audio(test::LoopbackServer::Reply(
      test::ReadFileBytes(std::string(VELMORA_TEST_DATA) + "/tone_1500ms.flac"), "200 OK",
      "Content-Type: audio/flac\r\n"));
  // The open may wait up to 30 s, which is the bound the timing check below is measured against.
  GstMediaPlayer player("fakesink sync=true", 30s);

  // Sets the abort flag from another thread 500 ms into the open, the way closing the window
  // would.
  std::thread closer([] {
    std::this_thread::sleep_for(500ms);
    SetWaitsAborted(true);
  });
  Clock::time_point start = Clock::now();
  bool opened = player.MediaOpen(Text(silent.Url("/tone.mp3")));
  auto took = Clock::now() - start;
  closer.join();
  // The flag is set through a free function, not on this player, so it is cleared before the
  // second open, which must work normally.
  SetWaitsAborted(false);
  EXPECT_FALSE(opened);
  EXPECT_LT(took, 10s) << "far less than the 30 s the open may wait";
  // -1 means no media is open after the aborted attempt.
  EXPECT_EQ(player.MediaPosition(), -1);

  // A server that answers at once with a 1.5 s tone shows the same player recovers.
  EXPECT_TRUE(player.MediaOpen(Text(audio.Url("/tone.flac"))));
  EXPECT_GT(player.MediaLengthMs(), 1000);
}

}  // namespace
}  // namespace velmora
