#pragma once
// The hint picture decoded when the program is built, so that showing the
// window decodes nothing (the Win32 window resamples it to its screen's
// scale with GDI).

#include <cstdint>
#include <span>

namespace velmora {

struct HintPixels {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;  // 8-bit RGBA rows, top to bottom
};

// Decoded from assets/hint.png by embed_hint_pixels.
HintPixels HintPicturePixels();

}  // namespace velmora
