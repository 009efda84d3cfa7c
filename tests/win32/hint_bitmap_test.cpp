// The Win32 picture box's bitmap: a picture laid over a background colour
// and resampled by GDI to the screen's scale.

#include "win32/hint_bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "png_image.h"

namespace velmora {
namespace {

using Rgb = std::array<int, 3>;

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  return test::ReadFileBytes<std::vector<std::uint8_t>>(VELMORA_TEST_DATA "/png/" + name);
}

HintPixels View(const RgbaImage& image) { return {image.width, image.height, image.pixels}; }

// The bitmap's pixels, read back as GDI holds them, row by row.
std::vector<Rgb> PixelsOf(HBITMAP bitmap, SIZE size) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(info.bmiHeader), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(size.cx) * size.cy * 4);
  HDC screen = GetDC(nullptr);
  const int rows =
      GetDIBits(screen, bitmap, 0, static_cast<UINT>(size.cy), bgrx.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != size.cy) return {};
  std::vector<Rgb> pixels;
  for (std::size_t i = 0; i < bgrx.size(); i += 4)
    pixels.push_back({bgrx[i + 2], bgrx[i + 1], bgrx[i]});
  return pixels;
}

TEST(Win32HintBitmapTest, ResamplesToTheAskedSizeOnly) {
  RgbaImage hint = DecodePng(ReadFixture("rgba_rows.png"));
  ASSERT_EQ(hint.width, 1);
  struct Case {
    LONG width, height;
    bool made;
  } cases[] = {{627, 126, true}, {836, 168, true}, {1, 1, true},    {1, 2, true},
               {0, 84, false},   {418, 0, false},  {-5, 84, false}, {16385, 84, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    HBITMAP bitmap = OpaqueBitmap(View(hint), SIZE{c.width, c.height}, RGB(1, 2, 3));
    EXPECT_EQ(bitmap != nullptr, c.made);
    if (!bitmap) continue;
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(bitmap, sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, c.width);
    EXPECT_EQ(info.bmHeight, c.height);
    EXPECT_EQ(info.bmBitsPixel, 24) << "an opaque bitmap";
    DeleteObject(bitmap);
  }
  EXPECT_EQ(OpaqueBitmap(HintPixels{}, SIZE{10, 10}, RGB(1, 2, 3)), nullptr);
}

// Colours are blended as if premultiplied: where opaque red fades through
// half-transparent red into transparent black, every pixel lies between red
// and the blue background, never darker. With straight colours resampled
// first, the black of the transparent pixel would darken the blend.
TEST(Win32HintBitmapTest, ResamplingLendsTransparentPixelsNoColour) {
  RgbaImage fixture = DecodePng(ReadFixture("red_half_clear.png"));
  ASSERT_EQ(fixture.width, 3);
  const SIZE size{12, 1};
  HBITMAP bitmap = OpaqueBitmap(View(fixture), size, RGB(0, 0, 255));
  ASSERT_NE(bitmap, nullptr);
  std::vector<Rgb> pixels = PixelsOf(bitmap, size);
  DeleteObject(bitmap);
  ASSERT_EQ(pixels.size(), 12u);
  EXPECT_EQ(pixels.front(), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixels.back(), (Rgb{0, 0, 255}));
  int blended = 0;  // pixels that take from two source pixels
  for (int x = 0; x < 12; ++x) {
    SCOPED_TRACE(x);
    const Rgb& pixel = pixels[static_cast<std::size_t>(x)];
    EXPECT_EQ(pixel[1], 0);
    EXPECT_NEAR(pixel[0] + pixel[2], 255, 2) << "red " << pixel[0] << ", blue " << pixel[2];
    if (pixel[0] > 2 && pixel[0] < 253 && (pixel[0] < 120 || pixel[0] > 136)) ++blended;
  }
  // The check above means something only where the resampler blends.
  EXPECT_GE(blended, 2) << "the resampler picked whole pixels only";
}

}  // namespace
}  // namespace velmora
