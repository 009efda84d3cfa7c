// Build step: decodes the hint picture and writes a C++ source defining its
// pixels as velmora::HintPicturePixels().
// Usage: embed_hint_pixels <picture.png> <output.cpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "png_image.h"

// Returns 2 for a wrong argument count, 1 for an unreadable PNG or a failed write, and 0
// otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed_hint_pixels <picture.png> <output.cpp>\n");
    return 2;
  }
  // An input that cannot be opened yields no bytes, which the decoder rejects, so the exit code is
  // 1.
  std::ifstream input(argv[1], std::ios::binary);
  std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(input),
                                std::istreambuf_iterator<char>()};
  velmora::RgbaImage image = velmora::DecodePng(png);
  if (image.pixels.empty()) {
    std::fprintf(stderr, "embed_hint_pixels: %s is no readable PNG\n", argv[1]);
    return 1;
  }
  std::ofstream output(argv[2], std::ios::trunc);
  output << "#include \"app/hint_pixels.h\"\n\nnamespace velmora {\nnamespace {\n"
            "const std::uint8_t kRgba[] = {";
  // Each byte is written in decimal followed by a comma, and a new indented line starts every 32
  // bytes, at i 0, 32, 64 and so on.
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    output << (i % 32 ? "" : "\n    ") << int{image.pixels[i]} << ',';
  output << "\n};\n}  // namespace\n\nHintPixels HintPicturePixels() { return {" << image.width
         << ", " << image.height << ", kRgba}; }\n\n}  // namespace velmora\n";
  output.close();
  // After close, the stream's state shows whether any write or the flush failed.
  return output ? 0 : 1;
}
