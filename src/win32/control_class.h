#pragma once
// The Win32 class, style and extended style of each kind of control in the
// layout table.

#include <windows.h>

#include "app/window_layout.h"

namespace velmora {

struct Win32ControlClass {
  const wchar_t* name;
  DWORD style;
  DWORD exStyle;
};

// Edit boxes and buttons take a Tab stop; labels, the picture and the slider
// take none.
Win32ControlClass ControlClassOf(ControlKind kind);

}  // namespace velmora
