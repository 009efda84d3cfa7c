#pragma once
// The hint picture as the Win32 picture box shows it.

#include <windows.h>

#include "app/hint_pixels.h"

namespace velmora {

// picture laid over background and resampled by GDI (HALFTONE) to size, as
// an opaque 24-bit bitmap; nullptr when either side of size is not between 1
// and 16384, or picture is empty. Laying the picture over its background
// before resampling blends colours as a premultiplied resampling does, so
// transparent pixels lend none of theirs to the edges. The caller owns it.
HBITMAP OpaqueBitmap(const HintPixels& picture, SIZE size, COLORREF background);

// The hint picture at dpi (its own size at 96 dpi) over the dialog colour
// the window shows around it; nullptr when it cannot be made. The caller
// owns it.
HBITMAP HintBitmap(UINT dpi);

}  // namespace velmora
