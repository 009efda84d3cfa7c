#pragma once
// The hint picture decoded when the program is built, so that showing the
// Qt window decodes nothing. (The Win32 window decodes hint_picture.h's PNG
// at its screen's scale.)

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
