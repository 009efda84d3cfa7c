/*
 * Converts through std::u8string, so path text is taken and given as UTF-8 on every platform.
 */
#include "text/path_text.h"

namespace velmora {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
  std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace velmora
