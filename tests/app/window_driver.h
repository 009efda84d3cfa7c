#pragma once
// The main window as the window tests drive and watch it, whatever toolkit
// draws it: one implementation per toolkit room (tests/qt/window_driver.cpp,
// tests/win32/window_driver.cpp). Texts are UTF-8. Everything
// but Post runs on the window's thread.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/media_player.h"
#include "app/window_layout.h"
#include "app/window_view.h"
#include "loopback_server.h"
#include "recording_player.h"

namespace velmora::test {

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  // Creates and shows the window; its update check runs once events run.
  // From then on what its browser buttons open is recorded, not opened.
  virtual void Start(const AppConfig& config) = 0;
  // Runs events until the started window is up; false when it never was.
  virtual bool WaitUntilShown() = 0;
  // Runs events until pred holds or ms pass; false when time ran out.
  virtual bool PumpUntil(const std::function<bool()>& pred, int ms) = 0;
  virtual bool IsOpen() const = 0;

  virtual std::string Text(ControlId control) const = 0;
  virtual void SetText(ControlId control, const std::string& text) = 0;
  // The grey hint an empty edit box shows.
  virtual std::string Hint(ControlId control) const = 0;
  // Returns once the button's handler has.
  virtual void Click(ControlId button) = 0;
  // Queues a key press for each of the lower-case letters to the input box.
  virtual void Type(const std::string& letters) = 0;
  virtual void PressEscape() = 0;
  // Asks for the window to be painted again.
  virtual void Repaint() = 0;

  // The started window as the handlers see it.
  virtual WindowView& View() = 0;
  // The addresses its browser buttons have handed to the desktop's opener.
  virtual std::vector<velmora::Text> Opened() const = 0;

  struct Place {
    int left, top, width, height;
    bool operator==(const Place&) const = default;
  };
  // The window as the desktop shows it: its caption, its outer place on the
  // screen, its client area and the frame's buttons.
  struct Frame {
    std::string caption;
    Place outer;
    int screenWidth, screenHeight;
    Place client;
    bool resizable, minimizable, maximizable, systemMenu;
  };
  virtual Frame FrameOf() const = 0;

  // The window's child controls in their order of creation; 0 for a child
  // the layout does not know.
  virtual std::vector<int> Children() const = 0;
  // The toolkit's class of a control, and the class it uses for a kind.
  virtual std::string ClassName(ControlId control) const = 0;
  virtual std::string ClassOf(ControlKind kind) const = 0;
  // Where a control stands in the client area.
  virtual Place PlaceOf(ControlId control) const = 0;
  virtual bool TakesTab(ControlId control) const = 0;
  virtual bool IsShown(ControlId control) const = 0;
  // The hint picture's own size, and whether it is stretched over its box.
  struct Picture {
    int width, height;
    bool stretched;
  };
  virtual Picture PictureOf() const = 0;
  struct SliderRange {
    int minimum, maximum, position, pageStep, lineStep;
    bool operator==(const SliderRange&) const = default;
  };
  virtual SliderRange SliderOf() const = 0;

  virtual void Focus(ControlId control) = 0;
  virtual int Focused() const = 0;  // the control with the focus; 0 for none
  // Presses Tab where the focus is; returns once the focus has moved, or
  // after two seconds.
  virtual void PressTab() = 0;
  // As the user pastes text into an edit box: the box's limit applies.
  virtual void Paste(ControlId edit, const std::string& text) = 0;

  // Keys as the slider gets them, by what they do: a page forward is Page Up
  // on Qt and Page Down on Windows.
  enum class SliderKey { kRight, kLeft, kPageForward, kPageBack, kEnd, kHome };
  virtual void PressSliderKey(SliderKey key) = 0;
  // A click on the track a little before its right end.
  virtual void ClickSliderTrackEnd() = 0;
  // Presses the thumb, moves to each x of the slider's own, and releases at
  // the last.
  virtual void DragSliderThumb(const std::vector<int>& xs) = 0;

  // A message box the window has shown since the last call; style says
  // "notice" for OK only, task-modal and no icon, "information" for the same
  // with the information icon, and the toolkit's own values otherwise.
  struct Notice {
    std::string text, caption;
    bool owned;
    std::string style;
  };
  virtual std::vector<Notice> TakeNotices() = 0;

  // Runs action on the window's thread: called there, after what is queued
  // there now; called from any other thread, soon.
  virtual void Post(std::function<void()> action) = 0;

  // What the window has got since Start.
  int Paints() const { return paints_; }
  // Each runs on the window's thread, for as long as the window lives: seen
  // runs after the window's own timer handler, after the handler of its
  // created event (which runs the update check), and before it handles a
  // close; changed after control's text has changed.
  void AfterTick(std::function<void()> seen) { afterTick_.push_back(std::move(seen)); }
  void AfterCreated(std::function<void()> seen) { afterCreated_.push_back(std::move(seen)); }
  void BeforeClose(std::function<void()> seen) { beforeClose_.push_back(std::move(seen)); }
  virtual void OnTextChange(ControlId control,
                            std::function<void(const std::string& text)> changed) = 0;

 protected:
  // Each toolkit's half reports what its window gets through these.
  void Painted() { ++paints_; }
  void Ticked() const { RunAll(afterTick_); }
  void CreatedHandled() const { RunAll(afterCreated_); }
  void Closing() const { RunAll(beforeClose_); }
  static void RunAll(const std::vector<std::function<void()>>& actions) {
    for (const auto& action : actions) action();
  }

 private:
  int paints_ = 0;
  std::vector<std::function<void()>> afterTick_, afterCreated_, beforeClose_;
};

// The toolkit's window, keeping what its browser buttons open for the test.
template <typename Window>
class OpensRecorded : public Window {
 public:
  using Window::Window;
  void ShellOpen(const velmora::Text& address) override { opened.push_back(address); }
  std::vector<velmora::Text> opened;
};

// A driver whose window plays on player, with the program's event loop
// installed and message boxes recorded instead of shown.
std::unique_ptr<WindowDriver> MakeWindowDriver(MediaPlayer& player);

// What the shared window tests start from: a driven window that plays on a
// recording player.
class DrivenWindowTest : public ::testing::Test {
 protected:
  static AppConfig Config(const LoopbackServer& service, const std::string& updateUrl) {
    return {velmora::Text(service.Host()), velmora::Text(updateUrl)};
  }

  // A shown window on serviceHost whose update page is a closed port: the
  // check fails fast.
  void Open(const velmora::Text& serviceHost = velmora::Text("www.kuwo.cn")) {
    window_->Start({serviceHost, velmora::Text(RefusedUrl("/v"))});
    EXPECT_TRUE(window_->WaitUntilShown());
  }
  void Open(const LoopbackServer& service) { Open(velmora::Text(service.Host())); }

  RecordingPlayer player_;
  std::unique_ptr<WindowDriver> window_ = MakeWindowDriver(player_);
};

}  // namespace velmora::test
