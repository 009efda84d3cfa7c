/*
 * Maps each ControlKind to the window class, styles and role its controls are made with. A kind
 * outside the switch gets a value-initialised entry.
 */
#include "win32/control_class.h"

// after windows.h, which it needs
#include <commctrl.h>
#include <oleacc.h>

namespace velmora {

Win32ControlClass ControlClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEditBox:
      // Only the edit box has a sunken client edge; ES_AUTOHSCROLL lets an address run past the
      // box's width.
      return {WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE, ROLE_SYSTEM_TEXT};
    case ControlKind::kButton:
      return {WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, 0, ROLE_SYSTEM_PUSHBUTTON};
    case ControlKind::kLabel:
      // A label centres its text vertically, unlike a hint.
      return {WC_STATICW, SS_LEFT | SS_CENTERIMAGE, 0, ROLE_SYSTEM_STATICTEXT};
    case ControlKind::kHint:
      return {WC_STATICW, SS_LEFT, 0, ROLE_SYSTEM_STATICTEXT};
    case ControlKind::kPicture:
      return {WC_STATICW, SS_BITMAP | SS_REALSIZECONTROL, 0, ROLE_SYSTEM_GRAPHIC};
    case ControlKind::kSlider:
      return {TRACKBAR_CLASSW, TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, 0, ROLE_SYSTEM_SLIDER};
  }
  return {};
}

}  // namespace velmora
