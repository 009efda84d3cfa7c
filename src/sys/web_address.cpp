#include "sys/web_address.h"

#include <string_view>

namespace velmora {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(const Text& text) {
  std::string_view bytes = text.view();
  std::size_t scheme = StartsWithIgnoringCase(bytes, "http://")    ? 7
                       : StartsWithIgnoringCase(bytes, "https://") ? 8
                                                                   : 0;
  if (scheme == 0 || bytes.size() == scheme) return false;
  for (unsigned char c : bytes)
    if (c <= 0x20 || c == 0x7F || c == '"') return false;
  return true;
}

}  // namespace velmora
