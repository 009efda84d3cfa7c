// The MCI player on real files. Under Wine, MCI cannot open http addresses,
// so the streaming case runs on a real Windows host only.

#include "win32/media_player.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <thread>

#include "file_bytes.h"
#include "loopback_server.h"
#include "running_under_wine.h"
#include "wait_until.h"

namespace velmora {
namespace {

using test::WaitUntil;

// A 2500 ms mp3 of a quiet tone; VELMORA_TEST_DATA is a Windows path.
const Text kTone(VELMORA_TEST_DATA "\\tone_2500ms.mp3");

TEST(MciMediaPlayerTest, DeviceTypeFollowsTheExtensionOfThePath) {
  struct Case {
    const wchar_t* address;
    const wchar_t* type;
  } cases[] = {
      {L"http://127.0.0.1/a.mp3", L"mpegvideo"},
      {L"C:\\music\\A.MP3", L"mpegvideo"},
      {L"C:\\music\\a.wav", L"waveaudio"},
      {L"http://127.0.0.1/a.WAV?x=1", L"waveaudio"},
      {L"C:\\music\\a.mid", L"sequencer"},
      {L"C:\\music\\a.midi", L"sequencer"},
      {L"http://127.0.0.1/a.wav#mp3", L"waveaudio"},
      {L"http://127.0.0.1/play.mid/stream", L"mpegvideo"},  // a dot in a folder name
      {L"http://127.0.0.1/a.m4a", L"mpegvideo"},
      {L"http://127.0.0.1/", L"mpegvideo"},
  };
  for (const auto& c : cases) EXPECT_EQ(MciMediaPlayer::DeviceTypeFor(c.address), c.type);
}

TEST(MciMediaPlayerTest, NothingOpenGivesNoLengthAndNoPosition) {
  MciMediaPlayer player;
  EXPECT_EQ(player.MediaLengthMs(), 0);
  EXPECT_EQ(player.MediaLengthSeconds(), 0);
  EXPECT_EQ(player.MediaPosition(), -1);
  EXPECT_FALSE(player.MediaPlay(-1));
}

TEST(MciMediaPlayerTest, UnopenableAddressesLeaveNothingOpen) {
  MciMediaPlayer player;
  ASSERT_TRUE(player.MediaOpen(kTone));
  for (const char* address : {"", VELMORA_TEST_DATA "\\missing.mp3",
                              VELMORA_TEST_DATA "\\tone_2500ms.mp3\" type waveaudio alias x"}) {
    EXPECT_FALSE(player.MediaOpen(Text(address))) << address;
    // The medium opened before was closed all the same.
    EXPECT_EQ(player.MediaLengthMs(), 0) << address;
    EXPECT_EQ(player.MediaPosition(), -1) << address;
  }
}

TEST(MciMediaPlayerTest, PlaysALocalFileAndReportsLengthAndPosition) {
  MciMediaPlayer player;
  ASSERT_TRUE(player.MediaOpen(kTone));
  EXPECT_NEAR(player.MediaLengthMs(), 2500, 100);
  EXPECT_EQ(player.MediaLengthSeconds(), 2);
  EXPECT_EQ(player.MediaPosition(), 0);  // opened, not started
  ASSERT_TRUE(player.MediaPlay(-1));
  EXPECT_TRUE(WaitUntil([&] { return player.MediaPosition() >= 300; }, 3000))
      << "position " << player.MediaPosition();
  // Played to its end, the position stays at the length.
  EXPECT_TRUE(WaitUntil([&] { return player.MediaPosition() == player.MediaLengthMs(); }, 5000))
      << "position " << player.MediaPosition();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(player.MediaPosition(), player.MediaLengthMs());
}

TEST(MciMediaPlayerTest, PlaysFromAPositionAndAgainAfterTheEnd) {
  MciMediaPlayer player;
  ASSERT_TRUE(player.MediaOpen(kTone));
  ASSERT_TRUE(player.MediaPlay(1500));
  EXPECT_TRUE(WaitUntil([&] { return player.MediaPosition() >= 1500; }, 2000))
      << "position " << player.MediaPosition();
  EXPECT_TRUE(WaitUntil([&] { return player.MediaPosition() >= 2400; }, 3000));
  // After the end a play from a position starts again there.
  ASSERT_TRUE(player.MediaPlay(500));
  int position = player.MediaPosition();
  EXPECT_GE(position, 500);
  EXPECT_LT(position, 1500);
}

// A second press of the play button opens the medium anew, from the start.
TEST(MciMediaPlayerTest, OpeningAgainStartsOver) {
  MciMediaPlayer player;
  ASSERT_TRUE(player.MediaOpen(kTone));
  ASSERT_TRUE(player.MediaPlay(2000));
  ASSERT_TRUE(WaitUntil([&] { return player.MediaPosition() >= 2000; }, 2000));
  ASSERT_TRUE(player.MediaOpen(kTone));
  EXPECT_LT(player.MediaPosition(), 200);
  ASSERT_TRUE(player.MediaPlay(-1));
  EXPECT_TRUE(WaitUntil([&] { return player.MediaPosition() >= 300; }, 3000));
  EXPECT_LT(player.MediaPosition(), 2000);
}

TEST(MciMediaPlayerTest, StreamsAnHttpAddress) {
  if (RunningUnderWine())
    GTEST_SKIP() << "Wine's MCI cannot open http addresses (error 277, no request is "
                    "made); this case needs a real Windows host";
  std::string mp3 = test::ReadFileBytes(VELMORA_TEST_DATA "\\tone_2500ms.mp3");
  ASSERT_FALSE(mp3.empty());
  test::LoopbackServer server(
      test::LoopbackServer::Reply(mp3, "200 OK", "Content-Type: audio/mpeg\r\n"));
  MciMediaPlayer player;
  ASSERT_TRUE(player.MediaOpen(Text(server.Url("/tone.mp3"))));
  EXPECT_NEAR(player.MediaLengthMs(), 2500, 100);
  ASSERT_TRUE(player.MediaPlay(-1));
  EXPECT_TRUE(WaitUntil([&] { return player.MediaPosition() >= 300; }, 5000));
  EXPECT_GE(server.RequestCount(), 1);
}

}  // namespace
}  // namespace velmora
