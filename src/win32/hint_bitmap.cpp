/*
 * Makes an opaque bitmap of the hint picture. LaidOver blends each RGBA pixel onto a solid
 * background, producing 32-bit BGRX rows. OpaqueBitmap stretches those rows with GDI into a new
 * top-down 24-bit DIB section of the requested size. HintBitmap sizes the picture for a DPI and
 * lays it over the button-face colour.
 */
#include "win32/hint_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win32/dpi.h"

namespace velmora {
namespace {

// Caps each side of the target, and so the size of the DIB section allocated for it.
constexpr LONG kMaxSide = 0x4000;

BITMAPINFO TopDownInfo(LONG width, LONG height, WORD bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// picture's straight RGBA laid over background, as 32-bit BGRX rows.
std::vector<std::uint8_t> LaidOver(const HintPixels& picture, COLORREF background) {
  // The background is kept in blue, green, red order, the order of the output channels.
  const int back[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
  std::vector<std::uint8_t> bgrx(picture.rgba.size());
  // Only whole pixels are blended; the fourth byte of each output pixel stays 0 from the vector's
  // initialisation.
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
    const int alpha = picture.rgba[i + 3];
    const int bgr[3] = {picture.rgba[i + 2], picture.rgba[i + 1], picture.rgba[i]};
    for (int c = 0; c < 3; ++c)
      bgrx[i + c] =
          static_cast<std::uint8_t>((bgr[c] * alpha + back[c] * (255 - alpha) + 127) / 255);
  }
  return bgrx;
}

}  // namespace

HBITMAP OpaqueBitmap(const HintPixels& picture, SIZE size, COLORREF background) {
  // rgba must hold exactly width × height × 4 bytes; the product is taken in size_t.
  if (size.cx < 1 || size.cy < 1 || size.cx > kMaxSide || size.cy > kMaxSide || picture.width < 1 ||
      picture.height < 1 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
    return nullptr;
  const std::vector<std::uint8_t> laid = LaidOver(picture, background);
  BITMAPINFO target = TopDownInfo(size.cx, size.cy, 24);
  void* bits = nullptr;
  // The returned pointer to the pixels is not used; the picture is drawn in through a memory DC.
  HBITMAP bitmap = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = bitmap ? CreateCompatibleDC(nullptr) : nullptr;
  if (!dc) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  // The old object is put back before DeleteDC, so the bitmap is no longer selected into a DC when
  // it is returned.
  HGDIOBJ old = SelectObject(dc, bitmap);
  // HALFTONE averages the source pixels under each target pixel; it wants
  // the brush origin set after it.
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  BITMAPINFO source = TopDownInfo(picture.width, picture.height, 32);
  const int rows = StretchDIBits(dc, 0, 0, size.cx, size.cy, 0, 0, picture.width, picture.height,
                                 laid.data(), &source, DIB_RGB_COLORS, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  if (rows <= 0) {  // 0, or GDI_ERROR (-1)
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

HBITMAP HintBitmap(UINT dpi) {
  // The picture's own width and height are its size at 96 dpi, so a 32-pixel side becomes 48 at
  // 144 dpi.
  const HintPixels hint = HintPicturePixels();
  return OpaqueBitmap(hint, SIZE{ScaleToDpi(hint.width, dpi), ScaleToDpi(hint.height, dpi)},
                      GetSysColor(COLOR_BTNFACE));
}

}  // namespace velmora
