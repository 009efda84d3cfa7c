#pragma once
// A file's bytes, whole, for tests that read fixtures and logs; empty when it
// cannot be read.

#include <fstream>
#include <iterator>
#include <string>

namespace velmora::test {

template <typename Bytes = std::string>
Bytes ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace velmora::test
