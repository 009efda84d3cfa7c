// PNG decoding into 8-bit RGBA: one table for the libpng and the WIC half.

#include "png_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/hint_pixels.h"
#include "decoded_hint.h"
#include "file_bytes.h"

namespace velmora {
namespace {

using Rgba = std::array<int, 4>;

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  return test::ReadFileBytes<std::vector<std::uint8_t>>(VELMORA_TEST_DATA "/png/" + name);
}

Rgba PixelAt(const RgbaImage& image, int x, int y) {
  std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

TEST(PngImageTest, EveryColourTypeBecomesStraightRgba) {
  struct Case {
    const char* fixture;
    int width, height;
    Rgba first, second;  // in reading order
  } cases[] = {
      {"gray8.png", 2, 1, {0, 0, 0, 255}, {255, 255, 255, 255}},
      {"palette_trns.png", 2, 1, {255, 0, 0, 255}, {0, 255, 0, 0x40}},
      {"rgb16.png", 2, 1, {0x12, 0x56, 0x9a, 255}, {0xff, 0x00, 0x80, 255}},
      {"gray_alpha.png", 2, 1, {0x80, 0x80, 0x80, 0x20}, {0x10, 0x10, 0x10, 255}},
      {"rgba_rows.png", 1, 2, {1, 2, 3, 4}, {0xfa, 0xfb, 0xfc, 0xfd}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::vector<std::uint8_t> png = ReadFixture(c.fixture);
    EXPECT_FALSE(png.empty());
    RgbaImage image = DecodePng(png);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels.size(), 8u);
    if (image.width != c.width || image.height != c.height || image.pixels.size() != 8u)
      continue;  // the pixels below would lie outside the image
    EXPECT_EQ(PixelAt(image, 0, 0), c.first);
    EXPECT_EQ(PixelAt(image, c.width - 1, c.height - 1), c.second);
  }
}

TEST(PngImageTest, HintPictureDecodes) {
  RgbaImage image = test::DecodedHintPicture();
  ASSERT_EQ(image.width, 418);
  ASSERT_EQ(image.height, 84);
  EXPECT_EQ(PixelAt(image, 0, 0), (Rgba{0, 0, 0, 0}));           // transparent margin
  EXPECT_EQ(PixelAt(image, 100, 20), (Rgba{69, 71, 74, 255}));   // the address bar's text
  EXPECT_EQ(PixelAt(image, 261, 12), (Rgba{224, 36, 36, 255}));  // the red marking
}

// The pixels the windows show were decoded when the program was built (by
// libpng, on the build machine for the Windows builds too): they are the
// picture's as this platform's decoder reads it.
TEST(PngImageTest, BuiltInPixelsAreTheDecodedPicture) {
  RgbaImage image = test::DecodedHintPicture();
  HintPixels builtIn = HintPicturePixels();
  EXPECT_EQ(builtIn.width, image.width);
  EXPECT_EQ(builtIn.height, image.height);
  EXPECT_TRUE(std::equal(builtIn.rgba.begin(), builtIn.rgba.end(), image.pixels.begin(),
                         image.pixels.end()));
}

TEST(PngImageTest, DataThatIsNoWholePngGivesAnEmptyImage) {
  std::vector<std::uint8_t> png = ReadFixture("rgba_rows.png");
  ASSERT_FALSE(png.empty());
  std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<std::uint8_t> junk(64, 0x5a);
  std::vector<std::uint8_t> bad = png;
  bad[1] = 'Q';  // the signature
  for (const auto& data : {cut, junk, bad, std::vector<std::uint8_t>{}}) {
    RgbaImage image = DecodePng(data);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_TRUE(image.pixels.empty());
  }
}

}  // namespace
}  // namespace velmora
