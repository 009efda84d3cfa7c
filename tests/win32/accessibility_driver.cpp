// The accessibility tests' driver for the Win32 window: controls are read
// through Active Accessibility as a screen reader reads them (the object
// each control gives for OBJID_CLIENT), the WinEvents they raise are caught
// by a hook, and keys go through the window's dialog manager as typed.

#include <windows.h>
// after windows.h, which they need
#include <commctrl.h>
#include <oleacc.h>

#include <map>

#include "../app/accessibility_driver.h"
#include "../app/recording_player.h"
#include "../app/window_driver.h"
#include "loopback_server.h"
#include "text/com_ownership.h"
#include "text/wide_text.h"
#include "win32/main_window.h"

namespace velmora::test {
namespace {

// Counts of caught WinEvents, keyed by control window and kind. operator[] starts unseen keys at
// zero; Open and the destructor clear the map.
std::map<std::pair<HWND, Announced>, int>& AnnouncementsByControl() {
  static std::map<std::pair<HWND, Announced>, int> announcements;
  return announcements;
}

// Only events about a control's own client object count; those naming a child element or another
// object id are dropped. The hook is out of context, so this runs on the hooking thread while it
// pumps messages.
void CALLBACK CountAnnouncement(HWINEVENTHOOK, DWORD event, HWND control, LONG object, LONG child,
                                DWORD, DWORD) {
  if (object != OBJID_CLIENT || child != CHILDID_SELF) return;
  if (event == EVENT_OBJECT_NAMECHANGE) ++AnnouncementsByControl()[{control, Announced::kName}];
  if (event == EVENT_OBJECT_DESCRIPTIONCHANGE)
    ++AnnouncementsByControl()[{control, Announced::kDescription}];
  if (event == EVENT_OBJECT_VALUECHANGE) ++AnnouncementsByControl()[{control, Announced::kValue}];
}

// Only these five roles are known; any other role, or a role not given as an integer VARIANT,
// reads as none.
std::optional<AccessibleRole> RoleOf(const VARIANT& role) {
  if (role.vt != VT_I4) return std::nullopt;
  switch (role.lVal) {
    case ROLE_SYSTEM_TEXT:
      return AccessibleRole::kEditableText;
    case ROLE_SYSTEM_PUSHBUTTON:
      return AccessibleRole::kPushButton;
    case ROLE_SYSTEM_STATICTEXT:
      return AccessibleRole::kStaticText;
    case ROLE_SYSTEM_GRAPHIC:
      return AccessibleRole::kGraphic;
    case ROLE_SYSTEM_SLIDER:
      return AccessibleRole::kSlider;
    default:
      return std::nullopt;
  }
}

using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);

// none: the object has no such text (S_FALSE, or a failure).
std::optional<std::string> TextOf(IAccessible* object, Getter getter) {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  HRESULT result = (object->*getter)(self, &text);
  std::optional<std::string> utf8;
  // S_OK with a null BSTR reads as empty text, which differs from none; SysFreeString accepts
  // null.
  if (result == S_OK) utf8 = text ? WideToUtf8(std::wstring_view(text, SysStringLen(text))) : "";
  SysFreeString(text);
  return utf8;
}

// The window itself is the window tests' (window_driver.h); this driver
// reads it as a screen reader does.
class Win32AccessibilityDriver : public AccessibilityDriver {
 public:
  Win32AccessibilityDriver() {
    // The event range also covers the events between these two, which CountAnnouncement filters
    // out. Process id with thread 0 hooks all of this process's threads. On failure hook_ stays
    // null and Open refuses.
    hook_ = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                            &CountAnnouncement, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  }
  ~Win32AccessibilityDriver() override {
    // The window goes first, then the hook, then the counts, so the next driver starts from an
    // empty map.
    window_.reset();
    if (hook_) UnhookWinEvent(hook_);
    AnnouncementsByControl().clear();
  }
  Win32AccessibilityDriver(const Win32AccessibilityDriver&) = delete;
  Win32AccessibilityDriver& operator=(const Win32AccessibilityDriver&) = delete;

  bool Open(const std::string& serviceHost) override {
    if (!hook_) return false;
    window_->Start({Text(serviceHost), Text(RefusedUrl("/v"))});
    bool active = window_->WaitUntilShown();
    // Announcements raised while the window is built and shown are dropped, so counts start from
    // the shown window.
    AnnouncementsByControl().clear();
    return active;
  }
  bool PumpUntil(const std::function<bool()>& pred, int ms) override {
    return window_->PumpUntil(pred, ms);
  }

  std::optional<AccessibleReading> Read(ControlId control) override {
    ComRef<IAccessible> object;
    if (FAILED(AccessibleObjectFromWindow(Control(control), OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(object.out()))))
      return std::nullopt;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    // The result is not checked; role starts as VT_EMPTY, which RoleOf reads as none.
    object->get_accRole(self, &role);
    // Name and description fall back to empty text, while value keeps none so that a control with
    // no value can be told apart.
    AccessibleReading reading{RoleOf(role),
                              TextOf(object.get(), &IAccessible::get_accName).value_or(""),
                              TextOf(object.get(), &IAccessible::get_accDescription).value_or(""),
                              TextOf(object.get(), &IAccessible::get_accValue)};
    // Frees whatever the role holds, such as a BSTR role.
    VariantClear(&role);
    return reading;
  }
  std::string ShownText(ControlId control) override { return window_->Text(control); }
  std::string OutputHint() override { return window_->Hint(kOutput); }
  int Announcements(ControlId control, Announced what) override {
    // A control never announced reads as zero.
    return AnnouncementsByControl()[{Control(control), what}];
  }

  void Click(ControlId button) override { window_->Click(button); }
  bool Focus(ControlId control) override {
    window_->Focus(control);
    // Focus can settle only after its messages are handled, so this pumps for up to 5 s until the
    // control has it.
    return PumpUntil([&] { return GetFocus() == Control(control); }, 5000);
  }
  void PressTab() override { PressKey(VK_TAB); }
  void PressSpace() override { PressKey(VK_SPACE); }
  std::optional<ControlId> Focused() override {
    HWND focus = GetFocus();
    // Only direct children of the main window count; focus elsewhere, or none, gives none.
    if (!focus || GetParent(focus) != Window().handle()) return std::nullopt;
    return static_cast<ControlId>(GetDlgCtrlID(focus));
  }
  // The pixels on screen, and for an edit box whether the caret is its.
  std::string FocusLook(ControlId control) override {
    HWND window = Control(control);
    RECT client;
    GetClientRect(window, &client);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    // A negative height makes the DIB top-down, so the rows in the string run from the top of the
    // control.
    info.bmiHeader.biHeight = -client.bottom;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    // Makes sure the BitBlt has reached the DIB bits before they are copied.
    GdiFlush();
    // Four bytes per 32-bit pixel: for example, a 100 by 20 client area gives 8000 bytes.
    std::string look(static_cast<const char*>(bits),
                     static_cast<std::size_t>(client.right) * client.bottom * 4);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetCurrentThreadId(), &thread);
    // The suffix makes two looks differ when only the caret's owner differs.
    return look + (thread.hwndCaret == window ? "caret" : "");
  }
  int NoticesShown() override { return static_cast<int>(window_->TakeNotices().size()); }

 private:
  // A reference dynamic_cast throws std::bad_cast if the view is not a Win32MainWindow.
  Win32MainWindow& Window() { return dynamic_cast<Win32MainWindow&>(window_->View()); }
  HWND Control(ControlId control) { return Window().Control(control); }

  // Down and up at the focused control, as typed, then whatever they caused.
  void PressKey(UINT key) {
    HWND focus = GetFocus();
    // lParam 1 is a repeat count of one; 0xC0000001 adds the previous-state and transition bits
    // that a key release carries.
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    bool handled = false;
    // The task is queued after both keys, so pumping until it has run (or 5 s pass) lets the keys
    // and what they caused be handled first.
    window_->Post([&] { handled = true; });
    PumpUntil([&] { return handled; }, 5000);
  }

  // Members are built in declaration order and destroyed in reverse: COM is up before the window
  // exists and outlives it, and player_ exists before window_ is made from it.
  ComApartment com_;
  RecordingPlayer player_;
  HWINEVENTHOOK hook_ = nullptr;
  std::unique_ptr<WindowDriver> window_ = MakeWindowDriver(player_);
};

}  // namespace

// The driver the shared accessibility tests use on Win32.
std::unique_ptr<AccessibilityDriver> MakeAccessibilityDriver() {
  return std::make_unique<Win32AccessibilityDriver>();
}

}  // namespace velmora::test
