#include "win32/control_class.h"

// after windows.h, which it needs
#include <commctrl.h>

namespace velmora {

Win32ControlClass ControlClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEditBox:
      return {WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
    case ControlKind::kButton:
      return {WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::kLabel:
      return {WC_STATICW, SS_LEFT | SS_CENTERIMAGE, 0};
    case ControlKind::kHint:
      return {WC_STATICW, SS_LEFT, 0};
    case ControlKind::kPicture:
      return {WC_STATICW, SS_BITMAP | SS_REALSIZECONTROL, 0};
    case ControlKind::kSlider:
      return {TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, 0};
  }
  return {};
}

}  // namespace velmora
