#pragma once
// PNG decoding for the hint picture held in the executable: libpng on Linux,
// the platform's own WIC on Windows.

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

#ifdef _WIN32
// Decodes as above and resamples to width x height with WIC's Fant filter,
// for the Win32 window at a screen scale above 100 % (Qt scales pictures
// itself). Colours are resampled premultiplied, so transparent pixels lend
// none of theirs to the edges. An empty image when either size is not
// between 1 and 16384.
RgbaImage DecodePng(std::span<const std::uint8_t> png, int width, int height);
#endif

}  // namespace velmora
