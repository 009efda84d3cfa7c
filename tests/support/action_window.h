#pragma once
// For tests of what a Windows message pump dispatches, and when.

#include <windows.h>

#include <functional>
#include <mutex>
#include <vector>

namespace velmora {

constexpr UINT kRunAction = WM_APP + 1;

// A message-only window on the test's thread: each message it gets runs one
// of the test's actions. Whatever is still queued when it goes, a quit
// message included, is removed unprocessed. Add and Post may be called from
// any thread.
class ActionWindow {
 public:
  ActionWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);  // fails harmlessly when already registered
    window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), this);
  }
  ~ActionWindow() {
    DestroyWindow(window_);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  ActionWindow(const ActionWindow&) = delete;
  ActionWindow& operator=(const ActionWindow&) = delete;

  HWND handle() const { return window_; }
  // The message that runs the action: post or send it to handle().
  WPARAM Add(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
    return actions_.size() - 1;
  }
  void Post(std::function<void()> action) {
    PostMessageW(window_, kRunAction, Add(std::move(action)), 0);
  }
  // Runs the action from a window timer, ms from now.
  void RunAfter(UINT ms, std::function<void()> action) {
    SetTimer(window_, Add(std::move(action)) + 1, ms, nullptr);
  }

 private:
  static constexpr const wchar_t* kClassName = L"VelmoraTestActionWindow";

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ActionWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == kRunAction) {
      self->Action(w)();
      return 0;
    }
    if (self && message == WM_TIMER) {
      KillTimer(window, w);
      self->Action(w - 1)();
      return 0;
    }
    return DefWindowProcW(window, message, w, l);
  }

  // A copy: an action may add others meanwhile.
  std::function<void()> Action(WPARAM index) {
    std::lock_guard lock(mutex_);
    return actions_[index];
  }

  HWND window_ = nullptr;
  std::mutex mutex_;
  std::vector<std::function<void()>> actions_;
};

}  // namespace velmora
