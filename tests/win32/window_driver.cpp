// The wait tests' driver for the Win32 window: posted actions are messages
// to a message-only window, and the window and the watched controls are
// subclassed to see paints, ticks, closes and text changes.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <map>
#include <vector>

#include "win32/main_window.h"
#include "win32/message_box.h"
#include "sys/event_loop.h"
#include "text/win32_wide.h"
#include "../app/window_driver.h"
#include "win32_action_window.h"
#include "win32_window_pump.h"

namespace velmora::test {
namespace {

// What the window posts itself after its first paint; its handler runs the
// update check.
constexpr UINT kCreatedMessage = WM_APP + 1;

class Win32WindowDriver : public WindowDriver {
 public:
  explicit Win32WindowDriver(MediaPlayer& player) : player_(player) {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    SetMessageBoxRecording(true);
  }
  ~Win32WindowDriver() override {
    for (HWND watched : watched_)
      if (IsWindow(watched)) RemoveWindowSubclass(watched, Procedure, 1);
  }
  Win32WindowDriver(const Win32WindowDriver&) = delete;
  Win32WindowDriver& operator=(const Win32WindowDriver&) = delete;

  void Start(const AppConfig& config) override {
    window_ = std::make_unique<Win32MainWindow>(config, player_);
    if (!window_->Create()) return;
    handle_ = window_->handle();
    Watch(handle_);
  }
  bool WaitUntilShown() override {
    return handle_ && PumpUntil([&] { return GetActiveWindow() == handle_; }, 5000);
  }
  bool PumpUntil(const std::function<bool()>& pred, int ms) override {
    return test::PumpUntil(pred, ms);
  }
  bool IsOpen() const override { return IsWindow(handle_); }

  std::string Text(ControlId control) const override {
    return WideToUtf8(WindowText(window_->Control(control)));
  }
  void SetText(ControlId control, const std::string& text) override {
    SetWindowTextW(window_->Control(control), Utf8ToWide(text).c_str());
  }
  std::string Hint(ControlId control) const override {
    wchar_t hint[256] = {};
    SendMessageW(window_->Control(control), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(hint), 256);
    return WideToUtf8(hint);
  }
  void Click(ControlId button) override { SendMessageW(window_->Control(button), BM_CLICK, 0, 0); }
  void Type(const std::string& letters) override {
    for (char letter : letters) PostMessageW(window_->Control(kInput), WM_CHAR, letter, 1);
  }
  // Through the dialog manager, as a key the user presses.
  void PressEscape() override { PostMessageW(window_->Control(kInput), WM_KEYDOWN, VK_ESCAPE, 0); }
  void Repaint() override { InvalidateRect(handle_, nullptr, TRUE); }

  void Post(std::function<void()> action) override { actions_.Post(std::move(action)); }

  void OnTextChange(ControlId control, std::function<void(const std::string&)> changed) override {
    HWND watched = window_->Control(control);
    textChanged_[watched].push_back(std::move(changed));
    Watch(watched);
  }

 private:
  void Watch(HWND window) {
    SetWindowSubclass(window, Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
    watched_.push_back(window);
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                    DWORD_PTR data) {
    auto* self = reinterpret_cast<Win32WindowDriver*>(data);
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, Procedure, 1);
    if (window != self->handle_) return self->HandleControl(window, message, w, l);
    if (message == WM_PAINT) self->Painted();
    if (message == WM_CLOSE) self->Closing();
    LRESULT result = DefSubclassProc(window, message, w, l);
    if (message == WM_TIMER) self->Ticked();
    if (message == kCreatedMessage) self->CreatedHandled();
    return result;
  }

  LRESULT HandleControl(HWND control, UINT message, WPARAM w, LPARAM l) {
    if (message != WM_SETTEXT) return DefSubclassProc(control, message, w, l);
    std::wstring text = l ? reinterpret_cast<const wchar_t*>(l) : L"";
    bool changes = text != WindowText(control);
    LRESULT result = DefSubclassProc(control, message, w, l);
    if (changes)
      for (const auto& changed : textChanged_[control]) changed(WideToUtf8(text));
    return result;
  }

  MediaPlayer& player_;
  ActionWindow actions_;
  std::map<HWND, std::vector<std::function<void(const std::string&)>>> textChanged_;
  std::vector<HWND> watched_;
  HWND handle_ = nullptr;
  std::unique_ptr<Win32MainWindow> window_;  // last, so it goes before what it calls
};

}  // namespace

std::unique_ptr<WindowDriver> MakeWindowDriver(MediaPlayer& player) {
  return std::make_unique<Win32WindowDriver>(player);
}

}  // namespace velmora::test
