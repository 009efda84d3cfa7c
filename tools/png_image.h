#pragma once
// PNG decoding with libpng, which decodes the hint picture when the program
// is built (for the Windows builds too, on the build machine); the program
// itself decodes no picture. The Windows tests hold the built-in pixels
// against WIC's decoding of the same file (tests/support/png_image_win.cpp).

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // 8-bit RGBA rows, top to bottom
};

// Decodes a PNG of any colour type into 8-bit RGBA; an empty image when the
// data is not a readable PNG.
RgbaImage DecodePng(std::span<const std::uint8_t> png);

}  // namespace velmora
