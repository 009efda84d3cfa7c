#include "win32/hint_bitmap.h"

#include <cstddef>
#include <cstdint>

#include "app/hint_picture.h"
#include "app/png_image.h"
#include "win32/dpi.h"

namespace velmora {
namespace {

RgbaImage HintImage(UINT dpi) {
  RgbaImage image = DecodePng(HintPicturePng());
  if (dpi == kBaseDpi || image.width <= 0) return image;
  return DecodePng(HintPicturePng(), ScaleToDpi(image.width, dpi), ScaleToDpi(image.height, dpi));
}

}  // namespace

HBITMAP HintBitmap(UINT dpi) {
  RgbaImage image = HintImage(dpi);
  if (image.width <= 0 || image.height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  const int back[3] = {GetBValue(face), GetGValue(face), GetRValue(face)};
  const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t{3};
  for (int y = 0; y < image.height; ++y) {
    auto* row = static_cast<std::uint8_t*>(bits) + y * stride;
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* rgba = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      const int alpha = rgba[3];
      const int bgr[3] = {rgba[2], rgba[1], rgba[0]};
      for (int c = 0; c < 3; ++c)
        row[x * 3 + c] =
            static_cast<std::uint8_t>((bgr[c] * alpha + back[c] * (255 - alpha) + 127) / 255);
    }
  }
  return bitmap;
}

}  // namespace velmora
