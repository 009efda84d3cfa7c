#include "net/header_lines.h"

#include <algorithm>
#include <string_view>

namespace velmora {

std::vector<Text> HeaderLines(const Text& block) {
  std::vector<Text> lines;
  std::string_view rest = block.view();
  while (!rest.empty()) {
    std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    if (end > 0) lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return lines;
}

}  // namespace velmora
