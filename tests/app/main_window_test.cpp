// The main window as the user meets it, whichever toolkit draws it (the Qt
// window offscreen; the Win32 window under Wine and Xvfb): its frame, its
// controls, the keys, the notices, the timer and the slider. What only one
// toolkit has is tested in its own room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_controls.h"
#include "loopback_server.h"
#include "utf8_literal.h"
#include "window_driver.h"

namespace velmora::test {
namespace {

using MainWindowTest = DrivenWindowTest;

TEST_F(MainWindowTest, WindowHasItsCaptionSizeAndFixedFrame) {
  Open();
  WindowDriver::Frame frame = window_->FrameOf();
  EXPECT_EQ(frame.caption, "Velmora");
  EXPECT_EQ(frame.outer.width, 459);
  EXPECT_EQ(frame.outer.height, 326);
  EXPECT_EQ(frame.outer.left, (frame.screenWidth - 459) / 2);
  EXPECT_EQ(frame.outer.top, (frame.screenHeight - 326) / 2);
  EXPECT_FALSE(frame.resizable);
  EXPECT_FALSE(frame.maximizable);
  EXPECT_TRUE(frame.minimizable);
  EXPECT_TRUE(frame.systemMenu);
  for (const ControlLayout& control : kControls) {
    WindowDriver::Place place = window_->PlaceOf(control.id);
    EXPECT_GE(place.left, 0) << control.name;
    EXPECT_GE(place.top, 0) << control.name;
    EXPECT_LE(place.left + place.width, frame.client.width) << control.name;
    EXPECT_LE(place.top + place.height, frame.client.height) << control.name;
  }
}

TEST_F(MainWindowTest, ControlsStandAtTheirPlaces) {
  Open();
  // Created in the table's order, with nothing in between.
  std::vector<int> expected;
  for (const ExpectedControl& c : kExpectedControls) expected.push_back(c.id);
  EXPECT_EQ(window_->Children(), expected);
  for (const ExpectedControl& c : kExpectedControls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(window_->ClassName(c.id), window_->ClassOf(c.kind));
    EXPECT_EQ(window_->PlaceOf(c.id), (WindowDriver::Place{c.left, c.top, c.width, c.height}));
    EXPECT_EQ(window_->Text(c.id), Utf8(c.content));
    EXPECT_EQ(window_->TakesTab(c.id), c.tabStop);
    EXPECT_TRUE(window_->IsShown(c.id));
  }

  // The picture: the 418 x 84 hint, stretched over the 440 x 88 box.
  WindowDriver::Picture picture = window_->PictureOf();
  EXPECT_EQ(picture.width, 418);
  EXPECT_EQ(picture.height, 84);
  EXPECT_TRUE(picture.stretched);

  EXPECT_EQ(window_->SliderOf(), (WindowDriver::SliderRange{1, 100, 1, 5, 1}));
}

TEST_F(MainWindowTest, TabVisitsTheButtonsAndEditBoxesOnly) {
  Open();
  window_->Focus(kInput);
  ASSERT_TRUE(window_->PumpUntil([&] { return window_->Focused() == kInput; }, 5000));
  std::vector<int> visited;
  for (int i = 0; i < 6; ++i) {
    visited.push_back(window_->Focused());
    window_->PressTab();
  }
  std::vector<int> expected = {kInput,  kHomePageButton, kParseButton,
                               kOutput, kPlayButton,     kBrowserButton};
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(window_->Focused(), kInput);  // and round again
}

TEST_F(MainWindowTest, EmptyInputShowsTheNoticeOnly) {
  LoopbackServer service(LoopbackServer::Reply("{}"));
  Open(service);
  window_->SetText(kInput, "");
  window_->SetText(kOutput, "kept");
  window_->Click(kParseButton);

  auto shown = window_->TakeNotices();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, Utf8(u8"请输入酷我音乐的音乐ID或音乐链接"));
  EXPECT_EQ(shown[0].caption, Utf8(u8"信息："));
  EXPECT_FALSE(shown[0].owned);
  EXPECT_EQ(shown[0].style, "notice");
  EXPECT_EQ(window_->Text(kOutput), "kept");
  EXPECT_EQ(service.RequestCount(), 0);
}

// However long the answer's or the user's address, the box holds all of it
// and 按钮3 hands all of it on (a Qt line edit keeps 32,767 characters, a
// Win32 edit control 30,000 from the user, unless told otherwise). No
// desktop opener takes an argument this long, hence the recording window.
TEST_F(MainWindowTest, AMegabyteAddressStaysWholeFromTheAnswerToTheOpener) {
  const std::string address = "http://127.0.0.1/" + std::string(1 << 20, 'a');
  LoopbackServer service(
      LoopbackServer::Reply(R"({"code":200,"data":{"url":")" + address + R"("}})"));
  Open(service);
  window_->SetText(kInput, "215257");
  window_->Click(kParseButton);
  EXPECT_EQ(window_->Text(kOutput).size(), address.size());

  window_->Click(kBrowserButton);
  std::vector<Text> opened = window_->Opened();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].bytes().size(), address.size());
  EXPECT_TRUE(opened[0].bytes() == address) << "the opened address differs";

  window_->SetText(kOutput, "");
  window_->Paste(kOutput, address);
  EXPECT_EQ(window_->Text(kOutput).size(), address.size());
  window_->Click(kBrowserButton);
  opened = window_->Opened();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[1].bytes() == address) << "the opened address differs";
  EXPECT_TRUE(window_->TakeNotices().empty());
}

TEST_F(MainWindowTest, EscapeClosesTheWindow) {
  Open();
  window_->Focus(kInput);
  window_->PressEscape();
  // Hiding a framed window without a window manager takes Wine about 2 s.
  EXPECT_TRUE(window_->PumpUntil([&] { return !window_->IsOpen(); }, 10000));
}

TEST_F(MainWindowTest, TimerReplacesTheTimeLabelWithinASecond) {
  Open();
  EXPECT_TRUE(
      window_->PumpUntil([&] { return window_->Text(kTimeLabel) != Utf8(u8"标签"); }, 2500));
  EXPECT_EQ(window_->Text(kTimeLabel), Utf8(u8"总时间:   -  00:00"));
}

TEST_F(MainWindowTest, OnlyTheUsersSliderMovesSeek) {
  Open();
  WindowView& view = window_->View();
  window_->Click(kPlayButton);  // length 200 s
  ASSERT_EQ(player_.opened.size(), 1u);
  player_.plays.clear();

  view.SetSliderPosition(50);  // as the timer does
  view.SetSliderPosition(500);
  EXPECT_EQ(view.SliderPosition(), 100);
  view.SetSliderPosition(50);
  EXPECT_TRUE(player_.plays.empty());

  using Key = WindowDriver::SliderKey;
  struct Move {
    Key key;
    int position;
  } moves[] = {
      {Key::kRight, 51},    {Key::kLeft, 50}, {Key::kPageForward, 55},
      {Key::kPageBack, 50}, {Key::kEnd, 100}, {Key::kHome, 1},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(static_cast<int>(m.key));
    player_.plays.clear();
    window_->PressSliderKey(m.key);
    EXPECT_EQ(player_.plays, std::vector<int>{m.position * 2000});  // p % of 200 000 ms
  }

  // A click on the track right of the thumb: one page step.
  player_.plays.clear();
  window_->ClickSliderTrackEnd();
  EXPECT_EQ(player_.plays.size(), 1u);
  EXPECT_EQ(view.SliderPosition(), 6);

  // A drag: every step seeks, and so does the release.
  view.SetSliderPosition(1);
  player_.plays.clear();
  window_->DragSliderThumb({60, 120, 180});
  EXPECT_GE(player_.plays.size(), 4u);
  int position = view.SliderPosition();
  EXPECT_GT(position, 50);
  ASSERT_FALSE(player_.plays.empty());
  EXPECT_EQ(player_.plays.back(), position * 2000);
}

}  // namespace
}  // namespace velmora::test
