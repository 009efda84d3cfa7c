#pragma once
// The one main window on Win32: eleven controls at fixed places, bound to
// the handlers. Everything runs on the thread that created it. Sizes and
// places are at 96 dpi (100 %); the window scales them to its monitor's DPI.

#include <windows.h>

#include "app/app_config.h"
#include "app/media_player.h"
#include "app/window_layout.h"
#include "app/window_view.h"
#include "text/com_ownership.h"
#include "update/update_ui.h"

namespace velmora {

class Win32MainWindow : public WindowView, public UpdateUi {
 public:
  static constexpr UINT kTimerMs = 1000;
  // Posted to the window once its first paint is done: the created event,
  // which starts the update check.
  static constexpr UINT kCreatedMessage = WM_APP + 1;
  using ControlId = velmora::ControlId;

  Win32MainWindow(AppConfig config, MediaPlayer& player);
  ~Win32MainWindow() override;
  Win32MainWindow(const Win32MainWindow&) = delete;
  Win32MainWindow& operator=(const Win32MainWindow&) = delete;

  // Creates the window centred on the screen, its controls and its timer, and
  // shows it; false when Windows refuses. The created event follows the
  // first paint. Destroying the window posts WM_QUIT. Whatever loop takes
  // the thread's messages, the window's keys pass the dialog manager.
  bool Create();
  HWND handle() const { return window_; }
  HWND Control(ControlId id) const { return GetDlgItem(window_, id); }

  Text InputText() const override;
  Text OutputText() const override;
  void SetOutputText(const Text& text) override;
  void SetOutputPlaceholder(const Text& hint) override;
  int SliderPosition() const override;
  void SetSliderPosition(int position) override;
  void SetTimeCaption(const Text& caption) override;
  void ShowNotice(const Text& message) override;
  void ShellOpen(const Text& address) override;

  void ShowUpdateNotice(const Text& message) override;
  [[noreturn]] void ExitProgram() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  static SIZE OuterSize(UINT dpi);
  // The controls at their places for dpi, and the fonts and picture for dpi.
  void CreateControls(UINT dpi);
  void PlaceControls(UINT dpi);
  void SetFontsAndPicture(UINT dpi);
  void OnCommand(int id, int code);
  void OnSliderScroll(int code);

  // Screen readers get the controls' accessible objects marshalled from this
  // thread's apartment, for as long as the window lives.
  ComApartment com_;
  AppConfig config_;
  MediaPlayer& player_;
  HWND window_ = nullptr;
  HWND focus_ = nullptr;  // the control that had the focus when the window was left
  HFONT font_ = nullptr;
  HFONT smallFont_ = nullptr;
  HBITMAP picture_ = nullptr;
  bool painted_ = false;
};

// The message loop: runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace velmora
