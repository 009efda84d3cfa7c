#pragma once
// The main window as the wait tests drive and watch it, whatever toolkit
// draws it: one implementation per toolkit beside this header
// (wait_driver_qt.cpp, wait_driver_win32.cpp). Texts are UTF-8. Everything
// but Post runs on the window's thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/media_player.h"
#include "app/window_layout.h"

namespace velmora::test {

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  // Creates and shows the window; its update check runs once events run.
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

// A driver whose window plays on player, with the program's event loop
// installed and message boxes recorded instead of shown.
std::unique_ptr<WindowDriver> MakeWindowDriver(MediaPlayer& player);

}  // namespace velmora::test
