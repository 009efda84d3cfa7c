#pragma once
// The Win32 class, styles and accessible role of each kind of control in the
// layout table.

#include <windows.h>

#include "app/window_layout.h"

namespace velmora {

struct Win32ControlClass {
  const wchar_t* name;
  DWORD style;
  DWORD exStyle;
  long role;  // the role Windows' own proxy gives the class; Wine's says "client"
};

// Edit boxes and buttons take a Tab stop; labels, the picture and the slider
// take none.
Win32ControlClass ControlClassOf(ControlKind kind);

}  // namespace velmora
