#include "cli/input_list.h"

namespace velmora {

std::vector<std::string> ReadInputList(std::istream& in) {
  constexpr const char* kBlanks = " \t\r\v\f";
  std::vector<std::string> inputs;
  for (std::string line; std::getline(in, line);) {
    std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos || line[first] == '#') continue;
    inputs.push_back(line.substr(first, line.find_last_not_of(kBlanks) - first + 1));
  }
  return inputs;
}

}  // namespace velmora
