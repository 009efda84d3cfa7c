// The real GStreamer pipeline with a silent sink that plays in real time,
// fed by a loopback HTTP server that honours byte ranges.
#include "qt/media_player.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../app/fake_window_view.h"
#include "../app/playback_state.h"
#include "app/playback.h"
#include "file_bytes.h"
#include "range_file_server.h"
#include "text/charset.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::FakeWindowView;
using test::LoopbackServer;

// fakesink throws the sound away, but sync=true makes it follow the clock, so media play in real
// time.
constexpr const char* kSilentSink = "fakesink sync=true";
// MP3 and AAC encoders add a frame or two of delay and padding to a medium.
constexpr int kLengthToleranceMs = 150;
// How far a position read right after a seek may sit from the slider's target.
constexpr int kSeekToleranceMs = 100;

std::string DataPath(const char* name) { return std::string(VELMORA_TEST_DATA) + "/" + name; }

test::ServedFile Fixture(const char* name, const char* contentType) {
  return {contentType, test::ReadFileBytes(DataPath(name))};
}

// Polls every 10 ms. After the bound it checks once more, so a condition that turns true at the
// deadline still counts. Unlike the Qt tests' WaitUntil, it runs no event loop.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds bound = 5s) {
  for (auto end = Clock::now() + bound; Clock::now() < end; std::this_thread::sleep_for(10ms))
    if (condition()) return true;
  return condition();
}

// Each test resets the shared playback values (PlayLengthMs, TotalSeconds, TotalTimeText) so
// earlier tests cannot leak into it.
class RealPlayback : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetPlaybackState(); }

  Text Address(const char* path) const { return Text(server.Url(path)); }

  // Acts as the play button: the address goes into the output box and PlayOnline reads it from
  // there.
  void Press(const Text& address) {
    view.output = address;
    PlayOnline(view, player);
  }

  // The not-audio file is 4000 'x' bytes served with an audio type, so only decoding can reject
  // it.
  LoopbackServer server{test::ServeFiles({
      {"/tone.mp3", Fixture("tone_2500ms.mp3", "audio/mpeg")},
      {"/tone.flac", Fixture("tone_1500ms.flac", "audio/flac")},
      {"/tone.m4a", Fixture("tone_1500ms.m4a", "audio/mp4")},
      {"/not-audio.mp3", {"audio/mpeg", std::string(4000, 'x')}},
  })};
  // Declared after the server so that it is torn down first.
  GstMediaPlayer player{kSilentSink};
  FakeWindowView view;
};

// The last case is a local path, opened with no server involved.
TEST_F(RealPlayback, OpensEachFormatReadyAtTheStartWithItsLength) {
  struct Case {
    Text address;
    int lengthMs;
  } cases[] = {
      {Address("/tone.mp3"), 2500},
      {Address("/tone.flac"), 1500},
      {Address("/tone.m4a"), 1500},
      {Text(DataPath("tone_2500ms.mp3")), 2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.bytes());
    EXPECT_TRUE(player.MediaOpen(c.address));
    EXPECT_NEAR(player.MediaLengthMs(), c.lengthMs, kLengthToleranceMs);
    // Whole seconds are truncated: 2500 ms gives 2 and 1500 ms gives 1.
    EXPECT_EQ(player.MediaLengthSeconds(), c.lengthMs / 1000);
    EXPECT_EQ(player.MediaPosition(), 0);
  }
}

TEST_F(RealPlayback, PlayButtonStartsPlaybackAndTheTickFollowsIt) {
  Press(Address("/tone.mp3"));
  EXPECT_NEAR(PlayLengthMs, 2500, kLengthToleranceMs);
  EXPECT_EQ(TotalSeconds, 2);
  EXPECT_EQ(TotalTimeText.bytes(), "00:02");

  auto start = Clock::now();
  ASSERT_TRUE(WaitUntil([&] { return player.MediaPosition() >= 600; }));
  // A real-time sink: half a second of sound takes about half a second.
  EXPECT_GE(Clock::now() - start, 400ms);
  UpdateProgress(view, player);
  // The wait stops at 600 ms or later. 600 × 100 / 2500 gives 24 %, the smallest slider value
  // allowed here, and below 50 shows the tick ran before half the tone had played.
  EXPECT_GE(view.slider, 600 * 100 / PlayLengthMs);
  EXPECT_LT(view.slider, 50);
  EXPECT_EQ(view.caption, GbkText(u8"总时间:00:02   -  00:01"));
}

TEST_F(RealPlayback, SliderSeeksToItsPercentageOfTheLength) {
  Press(Address("/tone.mp3"));
  for (int slider : {60, 20, 100}) {
    view.slider = slider;
    SeekToSlider(view, player);
    // For example, slider 60 × 2500 / 100 = 1500 ms, so positions from 1400 to 1600 pass.
    int target = slider * PlayLengthMs / 100;
    int position = player.MediaPosition();
    EXPECT_GE(position, target - kSeekToleranceMs) << "slider " << slider;
    EXPECT_LE(position, target + kSeekToleranceMs) << "slider " << slider;
  }
  // Served over HTTP, seeking makes the player ask the server again, so there is more than the
  // first request.
  EXPECT_GE(server.RequestCount(), 2) << "a seek over HTTP asks for a byte range";
}

TEST_F(RealPlayback, PlayingToTheEndLeavesTheSliderAt100AndASeekPlaysAgain) {
  Press(Address("/tone.mp3"));
  view.slider = 90;
  SeekToSlider(view, player);
  // At the end of the medium, the position equals the full length.
  ASSERT_TRUE(WaitUntil([&] { return player.MediaPosition() == PlayLengthMs; }, 3s));
  // Two ticks 200 ms apart both show 100, so the slider stays put once the tone has ended.
  for (int tick = 0; tick < 2; ++tick) {
    UpdateProgress(view, player);
    EXPECT_EQ(view.slider, 100);
    EXPECT_EQ(view.caption, GbkText(u8"总时间:00:02   -  00:00"));
    std::this_thread::sleep_for(200ms);
  }

  view.slider = 40;
  SeekToSlider(view, player);
  int afterSeek = player.MediaPosition();
  EXPECT_NEAR(afterSeek, PlayLengthMs * 40 / 100, kSeekToleranceMs);
  // A seek after the end plays again: the position moves on by more than 200 ms.
  EXPECT_TRUE(WaitUntil([&] { return player.MediaPosition() > afterSeek + 200; }));
}

TEST_F(RealPlayback, SecondPressStartsOverWithTheNewAddress) {
  Press(Address("/tone.mp3"));
  view.slider = 60;
  SeekToSlider(view, player);

  // The flac is 1500 ms, so its total reads 00:01 and the server's last request is for it.
  Press(Address("/tone.flac"));
  EXPECT_NEAR(PlayLengthMs, 1500, kLengthToleranceMs);
  EXPECT_EQ(TotalTimeText.bytes(), "00:01");
  // Under 300 ms means the second medium started from its beginning, not from the first one's
  // seek.
  EXPECT_LT(player.MediaPosition(), 300);
  EXPECT_EQ(server.Requests().back().line, "GET /tone.flac HTTP/1.1");
  EXPECT_TRUE(WaitUntil([&] { return player.MediaPosition() >= 300; }));
}

TEST_F(RealPlayback, AnAddressThatCannotPlayLeavesThePlayerSilentWithAZeroTotal) {
  struct Case {
    const char* name;
    Text address;
  } cases[] = {
      {"404", Address("/missing.mp3")},
      {"closed port", Text(test::RefusedUrl("/tone.mp3"))},
      {"not audio", Address("/not-audio.mp3")},
      {"empty", Text()},
      {"missing local file", Text(DataPath("missing.mp3"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A playing tone comes first in each case, so every failure also has a medium to close.
    Press(Address("/tone.mp3"));
    EXPECT_GT(PlayLengthMs, 0);

    auto start = Clock::now();
    Press(c.address);
    // Each failure must be reported within 10 s, not hang on the address.
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(PlayLengthMs, 0);
    EXPECT_EQ(TotalSeconds, 0);
    EXPECT_EQ(TotalTimeText.bytes(), "00:00");
    EXPECT_EQ(player.MediaPosition(), -1) << "the previous medium is closed";
    UpdateProgress(view, player);
    // With nothing open, a tick puts the slider at 1 and shows both times as 00:00.
    EXPECT_EQ(view.slider, 1);
    EXPECT_EQ(view.caption, GbkText(u8"总时间:00:00   -  00:00"));
  }
}

TEST_F(RealPlayback, OpenGivesUpAtItsBoundWhenTheServerNeverAnswers) {
  // The server holds the connection for 60 s without answering. The player below is given a 1 s
  // bound.
  LoopbackServer silent([](const test::HttpRequest&, test::Connection& c) { c.Stall(60000); });
  GstMediaPlayer bounded(kSilentSink, 1s);
  auto start = Clock::now();
  EXPECT_FALSE(bounded.MediaOpen(Text(silent.Url("/tone.mp3"))));
  auto waited = Clock::now() - start;
  // Between 900 ms and 5 s: the open waited for its bound and then gave up, long before the stall
  // ends.
  EXPECT_GE(waited, 900ms);
  EXPECT_LT(waited, 5s);
  EXPECT_EQ(bounded.MediaLengthMs(), 0);
  EXPECT_EQ(bounded.MediaPosition(), -1);
  EXPECT_FALSE(bounded.MediaPlay(-1));
}

TEST_F(RealPlayback, AnAudioSinkThatCannotBeMadeNeverFallsBackToTheSpeakers) {
  // One sink is an unknown element and one sets an unknown property. Either way the player must
  // fail instead of choosing another output.
  for (const char* sink : {"no-such-sink", "fakesink no-such-property=1"}) {
    GstMediaPlayer unusable(sink);
    EXPECT_FALSE(unusable.MediaOpen(Address("/tone.mp3"))) << sink;
    EXPECT_FALSE(unusable.MediaPlay(-1)) << sink;
  }
}

// Counts GStreamer's own complaints, such as an element freed while it still
// plays, for as long as it lives.
class GStreamerComplaints {
 public:
  // Registers a log handler for the GStreamer domain at critical and warning levels, passing this
  // object as the handler's data. It collects messages only while it exists.
  GStreamerComplaints()
      : handler_(g_log_set_handler(
            "GStreamer", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
            [](const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
              static_cast<GStreamerComplaints*>(self)->messages.push_back(message);
            },
            this)) {}
  ~GStreamerComplaints() { g_log_remove_handler("GStreamer", handler_); }

  std::vector<std::string> messages;

 private:
  // The id g_log_set_handler returned; the destructor needs it to remove the handler.
  guint handler_;
};

TEST_F(RealPlayback, StopsCleanlyWhenClosedOrDestroyedWhilePlaying) {
  struct Case {
    const char* name;
    // The player is held in an optional so one case can close it while the other destroys it
    // outright.
    void (*end)(std::optional<GstMediaPlayer>& player);
  } cases[] = {
      {"closed", [](std::optional<GstMediaPlayer>& player) { player->MediaClose(); }},
      {"destroyed", [](std::optional<GstMediaPlayer>& player) { player.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<GstMediaPlayer> playing(std::in_place, kSilentSink);
    EXPECT_TRUE(playing->MediaOpen(Address("/tone.mp3")));
    EXPECT_TRUE(playing->MediaPlay(-1));
    EXPECT_TRUE(WaitUntil([&] { return playing->MediaPosition() > 100; }));
    {
      // A pipeline released before it reached its NULL state is reported here.
      GStreamerComplaints complaints;
      // Only the close or destruction runs inside the complaints' scope, so only its messages are
      // checked.
      c.end(playing);
      EXPECT_EQ(complaints.messages, std::vector<std::string>());
    }
    // Only the closed case still has a player. It must report no medium and refuse to play.
    if (playing) {
      EXPECT_EQ(playing->MediaPosition(), -1);
      EXPECT_EQ(playing->MediaLengthMs(), 0);
      EXPECT_FALSE(playing->MediaPlay(-1));
    }
    // The same player after a close, or a new one, plays the medium again.
    if (!playing) playing.emplace(kSilentSink);
    EXPECT_TRUE(playing->MediaOpen(Address("/tone.mp3")));
    EXPECT_TRUE(playing->MediaPlay(-1));
    EXPECT_TRUE(WaitUntil([&] { return playing->MediaPosition() > 100; }));
  }
}

}  // namespace
}  // namespace velmora
