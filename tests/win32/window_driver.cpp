// The window tests' driver for the Win32 window: posted actions are messages
// to a message-only window, and the window and the watched controls are
// subclassed to see paints, ticks, closes and text changes.

#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <cstdio>
#include <map>
#include <vector>

#include "../app/window_driver.h"
#include "action_window.h"
#include "sys/event_loop.h"
#include "text/wide_text.h"
#include "win32/main_window.h"
#include "win32/message_box.h"
#include "window_pump.h"

namespace velmora::test {
namespace {

std::string ClassNameOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return WideToUtf8(name);
}

// Implements WindowDriver on a real Win32MainWindow running on the test's own thread. State is
// read back through Win32 calls. The main window and every watched control are subclassed with id
// 1 and this driver as reference data, so Procedure can report paints, closes, timer ticks and the
// created message, and can pass text changes to callbacks.
class Win32WindowDriver : public WindowDriver {
 public:
  // Any message boxes recorded before this driver existed are taken and dropped here, so
  // TakeNotices returns only the ones shown while the driver was alive.
  explicit Win32WindowDriver(MediaPlayer& player) : player_(player) {
    InstallEventLoop(PlatformEventLoop());  // as the program's main does
    SetMessageBoxRecording(true);
    TakeRecordedMessageBoxes();
  }
  // A window that has already been destroyed removed its own subclass on WM_NCDESTROY, so only
  // windows that still exist are unhooked here.
  ~Win32WindowDriver() override {
    for (HWND watched : watched_)
      if (IsWindow(watched)) RemoveWindowSubclass(watched, Procedure, 1);
  }
  Win32WindowDriver(const Win32WindowDriver&) = delete;
  Win32WindowDriver& operator=(const Win32WindowDriver&) = delete;

  // If Create fails, handle_ stays null, so WaitUntilShown and IsOpen both return false.
  void Start(const AppConfig& config) override {
    window_ = std::make_unique<OpensRecorded<Win32MainWindow>>(config, player_);
    if (!window_->Create()) return;
    handle_ = window_->handle();
    Watch(handle_);
  }
  // The window counts as shown once it is the active window; this fails after 5 s without pumping
  // further.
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
  // Each byte becomes one posted WM_CHAR with a repeat count of 1, so the letters only arrive once
  // the thread's messages are pumped.
  void Type(const std::string& letters) override {
    for (char letter : letters) PostMessageW(window_->Control(kInput), WM_CHAR, letter, 1);
  }
  // Through the dialog manager, as a key the user presses.
  void PressEscape() override { PostMessageW(window_->Control(kInput), WM_KEYDOWN, VK_ESCAPE, 0); }
  // The whole client area is invalidated and its background erased; the resulting WM_PAINT is
  // dispatched on the next pump, and Procedure reports it as Painted.
  void Repaint() override { InvalidateRect(handle_, nullptr, TRUE); }

  WindowView& View() override { return *window_; }
  std::vector<velmora::Text> Opened() const override { return window_->opened; }

  // The outer rectangle is converted to screen x, y, width and height; for example, left 100 and
  // right 500 give a width of 400. The client rectangle always starts at 0, 0.
  Frame FrameOf() const override {
    RECT outer{}, client{};
    GetWindowRect(handle_, &outer);
    GetClientRect(handle_, &client);
    LONG style = GetWindowLongW(handle_, GWL_STYLE);
    return {WideToUtf8(WindowText(handle_)),
            {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top},
            GetSystemMetrics(SM_CXSCREEN),
            GetSystemMetrics(SM_CYSCREEN),
            {0, 0, client.right, client.bottom},
            (style & WS_THICKFRAME) != 0,
            (style & WS_MINIMIZEBOX) != 0,
            (style & WS_MAXIMIZEBOX) != 0,
            (style & WS_SYSMENU) != 0};
  }
  // Only direct children are returned, as control ids, in the order GW_CHILD and GW_HWNDNEXT walk
  // them.
  std::vector<int> Children() const override {
    std::vector<int> children;
    for (HWND child = GetWindow(handle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      children.push_back(GetDlgCtrlID(child));
    return children;
  }
  std::string ClassName(ControlId control) const override {
    return ClassNameOf(window_->Control(control));
  }
  // Label, hint and picture kinds all share the Static class; a kind not listed gives an empty
  // name.
  std::string ClassOf(ControlKind kind) const override {
    switch (kind) {
      case ControlKind::kEditBox:
        return "Edit";
      case ControlKind::kButton:
        return "Button";
      case ControlKind::kLabel:
      case ControlKind::kHint:
      case ControlKind::kPicture:
        return "Static";
      case ControlKind::kSlider:
        return "msctls_trackbar32";
    }
    return "";
  }
  // MapWindowPoints treats the RECT as two POINTs and converts them from screen coordinates to the
  // main window's client coordinates. For example, a control at screen x 120, with the client
  // origin at screen x 100, gets x 20.
  Place PlaceOf(ControlId control) const override {
    RECT rect{};
    GetWindowRect(window_->Control(control), &rect);
    MapWindowPoints(HWND_DESKTOP, handle_, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  }
  bool TakesTab(ControlId control) const override {
    return (GetWindowLongW(window_->Control(control), GWL_STYLE) & WS_TABSTOP) != 0;
  }
  bool IsShown(ControlId control) const override {
    return IsWindowVisible(window_->Control(control));
  }
  // This returns 0, 0, false when the picture holds no bitmap or the bitmap cannot be read. The
  // flag reports whether the Static control keeps its own size (SS_REALSIZECONTROL).
  Picture PictureOf() const override {
    HWND picture = window_->Control(kPicture);
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return {0, 0, false};
    return {info.bmWidth, info.bmHeight,
            (GetWindowLongW(picture, GWL_STYLE) & SS_REALSIZECONTROL) != 0};
  }
  SliderRange SliderOf() const override {
    HWND slider = window_->Control(kSlider);
    auto get = [&](UINT message) { return static_cast<int>(SendMessageW(slider, message, 0, 0)); };
    return {get(TBM_GETRANGEMIN), get(TBM_GETRANGEMAX), get(TBM_GETPOS), get(TBM_GETPAGESIZE),
            get(TBM_GETLINESIZE)};
  }

  void Focus(ControlId control) override { SetFocus(window_->Control(control)); }
  // This returns 0 when no window on this thread has focus.
  int Focused() const override { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
  // The key-up lParam 0xC0000001 sets a repeat count of 1, the previous-state bit and the
  // transition bit. The wait gives up silently after 2 s if focus never moves.
  void PressTab() override {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(focus, WM_KEYUP, VK_TAB, 0xC0000001);
    test::PumpUntil([&] { return GetFocus() != focus; }, 2000);
  }
  // Replacing the selection is what a paste does; WM_SETTEXT would pass the
  // edit control's limit.
  void Paste(ControlId edit, const std::string& text) override {
    std::wstring wide = Utf8ToWide(text);
    SendMessageW(window_->Control(edit), EM_REPLACESEL, FALSE,
                 reinterpret_cast<LPARAM>(wide.c_str()));
  }

  // Each key moves the trackbar and seeks once; its release ends the move.
  void PressSliderKey(SliderKey key) override {
    // This is indexed by the SliderKey value, so its order must match the order of the
    // enumerators.
    static constexpr WPARAM kKeys[] = {VK_RIGHT, VK_LEFT, VK_NEXT, VK_PRIOR, VK_END, VK_HOME};
    HWND slider = window_->Control(kSlider);
    SendMessageW(slider, WM_KEYDOWN, kKeys[static_cast<int>(key)], 0);
    SendMessageW(slider, WM_KEYUP, kKeys[static_cast<int>(key)], 0xC0000001);
  }
  // A press and release 4 px inside the right end of the channel, in the slider's client
  // coordinates; for a channel from top 10 to bottom 14, the click lands at y 12.
  void ClickSliderTrackEnd() override {
    HWND slider = window_->Control(kSlider);
    RECT channel{};
    SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    int middle = (channel.top + channel.bottom) / 2;
    SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(channel.right - 4, middle));
    SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(channel.right - 4, middle));
  }
  // The thumb is pressed at its centre, moved through each x at that same y, and released at the
  // last x. Because back() is read, xs must hold at least one position.
  void DragSliderThumb(const std::vector<int>& xs) override {
    HWND slider = window_->Control(kSlider);
    RECT thumb{};
    SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    int y = (thumb.top + thumb.bottom) / 2;
    SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((thumb.left + thumb.right) / 2, y));
    for (int x : xs) SendMessageW(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(slider, WM_LBUTTONUP, 0, MAKELPARAM(xs.back(), y));
  }

  // The style defaults to its hex value; only the two exact combinations are renamed. For example,
  // MB_OK|MB_TASKMODAL (0x2000) becomes "notice", while MB_ICONWARNING|MB_TASKMODAL stays "style
  // 0x2030". The boolean field is true when the box had an owner.
  std::vector<Notice> TakeNotices() override {
    std::vector<Notice> notices;
    for (const ShownMessageBox& shown : TakeRecordedMessageBoxes()) {
      char style[32];
      std::snprintf(style, sizeof style, "style 0x%X", shown.style);
      notices.push_back(
          {WideToUtf8(shown.text), WideToUtf8(shown.caption), shown.owner != nullptr, style});
      if (shown.style == (MB_OK | MB_TASKMODAL)) notices.back().style = "notice";
      if (shown.style == (MB_OK | MB_ICONINFORMATION | MB_TASKMODAL))
        notices.back().style = "information";
    }
    return notices;
  }

  void Post(std::function<void()> action) override { actions_.Post(std::move(action)); }

  // One control can hold several callbacks, which run in the order they were added. Each call
  // subclasses the control again; with the same procedure and id, this replaces the reference data
  // and appends the handle to watched_ once more.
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

  // Shared by every subclassed window. The subclass is removed on WM_NCDESTROY before the message
  // is forwarded. For the main window, paint and close are reported before the window handles
  // them, while timer and created are reported after, once the window has acted on them.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                    DWORD_PTR data) {
    auto* self = reinterpret_cast<Win32WindowDriver*>(data);
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, Procedure, 1);
    if (window != self->handle_) return self->HandleControl(window, message, w, l);
    if (message == WM_PAINT) self->Painted();
    if (message == WM_CLOSE) self->Closing();
    LRESULT result = DefSubclassProc(window, message, w, l);
    if (message == WM_TIMER) self->Ticked();
    if (message == Win32MainWindow::kCreatedMessage) self->CreatedHandled();
    return result;
  }

  // Only WM_SETTEXT is watched. The old text is compared before default handling, so callbacks run
  // only on a real change, and only once the control already holds the new text. A null lParam
  // counts as empty text. For example, setting "abc" on a control that already shows "abc" runs no
  // callback.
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
  // Keyed by the control's HWND; entries are never removed.
  std::map<HWND, std::vector<std::function<void(const std::string&)>>> textChanged_;
  std::vector<HWND> watched_;
  HWND handle_ = nullptr;
  std::unique_ptr<OpensRecorded<Win32MainWindow>> window_;  // last, so it goes before what it calls
};

}  // namespace

// The driver keeps a reference to player, so the player must outlive the driver.
std::unique_ptr<WindowDriver> MakeWindowDriver(MediaPlayer& player) {
  return std::make_unique<Win32WindowDriver>(player);
}

}  // namespace velmora::test
