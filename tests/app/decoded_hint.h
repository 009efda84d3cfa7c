#pragma once
// The hint picture decoded by the tests' own decoder from the file the
// build embeds (VELMORA_HINT_PNG), to hold the shown pixels against.

#include <cstdint>
#include <vector>

#include "file_bytes.h"
#include "png_image.h"

namespace velmora::test {

inline RgbaImage DecodedHintPicture() {
  return DecodePng(ReadFileBytes<std::vector<std::uint8_t>>(VELMORA_HINT_PNG));
}

}  // namespace velmora::test
