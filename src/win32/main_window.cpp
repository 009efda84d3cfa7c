#include "win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "app/browser_buttons.h"
#include "app/parse_button.h"
#include "app/playback.h"
#include "sys/shell_open.h"
#include "sys/wait_abort.h"
#include "text/wide_text.h"
#include "update/update_check.h"
#include "win32/accessible_object.h"
#include "win32/control_class.h"
#include "win32/dpi.h"
#include "win32/hint_bitmap.h"
#include "win32/message_box.h"

namespace velmora {
namespace {

constexpr wchar_t kWindowClass[] = L"VelmoraMainWindow";
constexpr UINT_PTR kProgressTimer = 1;
// Fixed frame, title bar with system menu and minimize button, nothing more.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The window whose keyboard messages go through the dialog manager, and the
// hook that hands them over.
HWND mainWindow = nullptr;
HHOOK dialogKeysHook = nullptr;

// Every loop that takes messages off this thread's queue (the message loop,
// the pauses of the update check, a request's event processing) passes them
// through here: the dialog manager gives Tab its order and turns Esc into
// IDCANCEL. A message it has handled is emptied so the loop dispatches nothing.
LRESULT CALLBACK DialogKeys(int code, WPARAM removed, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && removed == PM_REMOVE && mainWindow && message->message >= WM_KEYFIRST &&
      message->message <= WM_KEYLAST &&
      (message->hwnd == mainWindow || IsChild(mainWindow, message->hwnd)) &&
      IsDialogMessageW(mainWindow, message)) {
    *message = MSG{};
    message->message = WM_NULL;
  }
  return CallNextHookEx(nullptr, code, removed, lParam);
}

void SetText(HWND control, const Text& text) { SetWindowTextW(control, TextToWide(text).c_str()); }

std::wstring GetWide(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

Text GetText(HWND control) { return WideToText(GetWide(control)); }

// The grey hint of an edit box; a failure reason is a sentence or two.
std::wstring CueBanner(HWND box) {
  wchar_t hint[1024] = {};
  SendMessageW(box, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(hint), std::size(hint));
  return hint;
}

// What Windows' own proxy cannot know: the names of the controls without a
// caption, the output box's hint, and the slider's description (the time
// read with it) and position, which Wine's proxy does not give.
std::optional<std::wstring> OwnAccessibleText(HWND control, AccessibleText which) {
  const auto id = static_cast<ControlId>(GetDlgCtrlID(control));
  const ControlLayout& layout = LayoutOf(id);
  if (which == AccessibleText::kName && !layout.accessibleName.empty())
    return Utf8ToWide(layout.accessibleName);
  if (id == kOutput && which == AccessibleText::kDescription) return CueBanner(control);
  if (id == kSlider && which == AccessibleText::kDescription)
    return GetWide(GetDlgItem(GetParent(control), kTimeLabel));
  if (id == kSlider && which == AccessibleText::kValue)
    return std::to_wstring(SendMessageW(control, TBM_GETPOS, 0, 0));
  return std::nullopt;
}

// A control's place at 96 dpi, at dpi.
ControlPlace ScaledPlace(const ControlPlace& place, UINT dpi) {
  return {ScaleToDpi(place.left, dpi), ScaleToDpi(place.top, dpi), ScaleToDpi(place.width, dpi),
          ScaleToDpi(place.height, dpi)};
}

void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);  // fails harmlessly when already registered
}

}  // namespace

Win32MainWindow::Win32MainWindow(AppConfig config, MediaPlayer& player)
    : config_(std::move(config)), player_(player) {}

Win32MainWindow::~Win32MainWindow() {
  if (window_) DestroyWindow(window_);
  if (font_) DeleteObject(font_);
  if (smallFont_) DeleteObject(smallFont_);
  if (picture_) DeleteObject(picture_);
}

bool Win32MainWindow::Create() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterWindowClass(&Win32MainWindow::WindowProc);

  // Made at the centre of the screen at the system's DPI, then sized for the
  // DPI of the monitor it landed on (a move and resize only where that
  // differs: another monitor of another scale).
  const UINT systemDpi = SystemDpi();
  const SIZE base = OuterSize(systemDpi);
  window_ = CreateWindowExW(0, kWindowClass, L"Velmora", kWindowStyle,
                            (GetSystemMetrics(SM_CXSCREEN) - base.cx) / 2,
                            (GetSystemMetrics(SM_CYSCREEN) - base.cy) / 2, base.cx, base.cy,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) return false;
  mainWindow = window_;
  dialogKeysHook = SetWindowsHookExW(WH_GETMESSAGE, &DialogKeys, nullptr, GetCurrentThreadId());

  const UINT dpi = WindowDpi(window_);
  if (dpi != systemDpi) {
    const SIZE outer = OuterSize(dpi);
    SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CreateControls(dpi);

  SetWaitsAborted(false);
  SetTimer(window_, kProgressTimer, kTimerMs, nullptr);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  return true;
}

// At 100 % the window keeps its outer size and the frame takes its share of
// it (a thick frame never squeezes the controls); at dpi the client area
// scales and the frame is drawn for dpi around it.
SIZE Win32MainWindow::OuterSize(UINT dpi) {
  const SIZE frame = OuterSizeForClient(SIZE{0, 0}, kWindowStyle, 0, kBaseDpi);
  const int width = std::max<int>(kMinClientWidth, kOuterWidth - frame.cx);
  const int height = std::max<int>(kMinClientHeight, kOuterHeight - frame.cy);
  return OuterSizeForClient(SIZE{ScaleToDpi(width, dpi), ScaleToDpi(height, dpi)}, kWindowStyle, 0,
                            dpi);
}

// Each control is made where it stands at dpi, with its caption, so that
// nothing is laid out twice before the window shows.
void Win32MainWindow::CreateControls(UINT dpi) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const ControlLayout& layout : kControls) {
    const Win32ControlClass windowClass = ControlClassOf(layout.kind);
    const ControlPlace place = ScaledPlace(layout.place, dpi);
    HWND control = CreateWindowExW(
        windowClass.exStyle, windowClass.name, Utf8ToWide(layout.caption).c_str(),
        WS_CHILD | WS_VISIBLE | windowClass.style, place.left, place.top, place.width, place.height,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), instance, nullptr);
    AnswerAccessibleObject(control, {windowClass.role, &OwnAccessibleText});
  }
  SetFontsAndPicture(dpi);
  // An answer's address can be of any length: 0 lifts the edit control's
  // own limit to the largest it takes.
  SendMessageW(Control(kOutput), EM_SETLIMITTEXT, 0, 0);

  SetText(Control(kInput), DefaultInput(config_.serviceHost));

  HWND slider = Control(kSlider);
  SendMessageW(slider, TBM_SETRANGE, FALSE, MAKELPARAM(1, 100));
  SendMessageW(slider, TBM_SETPAGESIZE, 0, 5);
  SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
  SendMessageW(slider, TBM_SETTICFREQ, 1, 0);
  SendMessageW(slider, TBM_SETPOS, TRUE, 1);

  focus_ = Control(kInput);
  SetFocus(focus_);
}

void Win32MainWindow::PlaceControls(UINT dpi) {
  for (const ControlLayout& layout : kControls) {
    const ControlPlace place = ScaledPlace(layout.place, dpi);
    SetWindowPos(Control(layout.id), nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The fonts and the picture the controls held before go once the controls
// have let them go.
void Win32MainWindow::SetFontsAndPicture(UINT dpi) {
  HFONT oldFont = font_, oldSmallFont = smallFont_;
  HBITMAP oldPicture = picture_;
  font_ = MessageFontForDpi(dpi, 0);
  smallFont_ = MessageFontForDpi(dpi, kSmallFontHeight);
  picture_ = HintBitmap(dpi);
  for (const ControlLayout& layout : kControls) {
    HFONT font = layout.kind == ControlKind::kHint ? smallFont_ : font_;
    SendMessageW(Control(layout.id), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  SendMessageW(Control(kPicture), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
  for (HGDIOBJ old : {static_cast<HGDIOBJ>(oldFont), static_cast<HGDIOBJ>(oldSmallFont),
                      static_cast<HGDIOBJ>(oldPicture)})
    if (old) DeleteObject(old);
}

LRESULT CALLBACK Win32MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Win32MainWindow*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT Win32MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == Control(kSlider)) OnSliderScroll(LOWORD(wParam));
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another scale, or the scale changed: Windows
      // suggests the rectangle that keeps the window where it was.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      PlaceControls(HIWORD(wParam));
      SetFontsAndPicture(HIWORD(wParam));
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kProgressTimer) UpdateProgress(*this, player_);
      return 0;
    case WM_PAINT: {
      LRESULT result = DefWindowProcW(window_, message, wParam, lParam);
      if (!painted_) {
        painted_ = true;
        PostMessageW(window_, kCreatedMessage, 0, 0);
      }
      return result;
    }
    case kCreatedMessage:
      CheckForUpdate(config_.updateUrl, *this);
      return 0;
    case WM_ACTIVATE:
      // Like a dialog: the focus comes back to the control that had it.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus)) focus_ = focus;
      } else if (focus_ && !IsChild(window_, GetFocus())) {
        SetFocus(focus_);
      }
      return 0;
    case WM_CLOSE:
      // Every wait in progress ends, so the window goes at once.
      SetWaitsAborted(true);
      break;
    case WM_DESTROY:
      KillTimer(window_, kProgressTimer);
      if (mainWindow == window_) {
        mainWindow = nullptr;
        UnhookWindowsHookEx(dialogKeysHook);
        dialogKeysHook = nullptr;
      }
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      return 0;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32MainWindow::OnCommand(int id, int code) {
  if (id == IDCANCEL) {  // Esc, from the dialog manager
    PostMessageW(window_, WM_CLOSE, 0, 0);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kParseButton:
      ResolveMusicLink(*this, config_.serviceHost);
      break;
    case kPlayButton:
      PlayOnline(*this, player_);
      break;
    case kBrowserButton:
      OpenAddressInBrowser(*this);
      break;
    case kHomePageButton:
      OpenServiceHomePage(*this, config_.serviceHost);
      break;
  }
}

// The trackbar notifies its parent only of the user's moves (keys, clicks on
// the track, each drag step and the release); TBM_SETPOS from code notifies
// nothing. The end-of-move notification seeks no further.
void Win32MainWindow::OnSliderScroll(int code) {
  if (code != TB_ENDTRACK) SeekToSlider(*this, player_);
}

Text Win32MainWindow::InputText() const { return GetText(Control(kInput)); }
// A character code page 936 cannot hold (one the box shows for bytes that
// were no text, say) would come back as "?": what is opened or played would
// not be what the box shows.
Text Win32MainWindow::OutputText() const {
  std::wstring shown = GetWide(Control(kOutput));
  Text text = WideToText(shown);
  return TextToWide(text) == shown ? text : Text();
}
void Win32MainWindow::SetOutputText(const Text& text) {
  SetText(Control(kOutput), text);
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, Control(kOutput), OBJID_CLIENT, CHILDID_SELF);
}
void Win32MainWindow::SetOutputPlaceholder(const Text& hint) {
  // Shown while the box is empty, with the focus too.
  SendMessageW(Control(kOutput), EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(TextToWide(hint).c_str()));
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Control(kOutput), OBJID_CLIENT, CHILDID_SELF);
}
int Win32MainWindow::SliderPosition() const {
  return static_cast<int>(SendMessageW(Control(kSlider), TBM_GETPOS, 0, 0));
}
void Win32MainWindow::SetSliderPosition(int position) {
  SendMessageW(Control(kSlider), TBM_SETPOS, TRUE, std::clamp(position, 1, 100));
}
// The label is the slider's description: a change is one of the slider's
// too. The same time again, every second before a play, is none.
void Win32MainWindow::SetTimeCaption(const Text& caption) {
  HWND label = Control(kTimeLabel);
  const std::wstring time = TextToWide(caption);
  if (time == GetWide(label)) return;
  SetWindowTextW(label, time.c_str());
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Control(kSlider), OBJID_CLIENT, CHILDID_SELF);
}
void Win32MainWindow::ShowNotice(const Text& message) {
  ShowMessageBox(nullptr, message, MB_TASKMODAL);
}
void Win32MainWindow::ShellOpen(const Text& address) { velmora::ShellOpen(address); }

void Win32MainWindow::ShowUpdateNotice(const Text& message) {
  ShowMessageBox(window_, message, MB_ICONINFORMATION | MB_TASKMODAL);
}

void Win32MainWindow::ExitProgram() {
  // std::exit skips main's destructors: the player closes first, then the
  // registered exit clean-up runs.
  player_.MediaClose();
  std::exit(0);
}

int RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace velmora
