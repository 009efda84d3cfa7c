#pragma once
// The hint picture as the Win32 picture box shows it.

#include <windows.h>

namespace velmora {

// The hint picture at dpi (its own size at 96 dpi), as an opaque bitmap whose
// transparent parts are laid over the dialog colour the window shows around
// it; nullptr when it cannot be made. The caller owns it.
HBITMAP HintBitmap(UINT dpi);

}  // namespace velmora
