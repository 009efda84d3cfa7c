#include "cli/input_list.h"

#include <string_view>

namespace velmora {

std::vector<std::string> ReadInputList(std::istream& in) {
  constexpr const char* kBlanks = " \t\r\v\f";
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::vector<std::string> inputs;
  bool first = true;
  for (std::string line; std::getline(in, line); first = false) {
    // A byte order mark, as editors on Windows write it, is no part of the first line.
    if (first && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    std::size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string::npos || line[start] == '#') continue;
    inputs.push_back(line.substr(start, line.find_last_not_of(kBlanks) - start + 1));
  }
  return inputs;
}

}  // namespace velmora
