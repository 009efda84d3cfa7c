#pragma once
// A u8"..." literal as the std::string of its bytes.

#include <string>

namespace velmora::test {

inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

}  // namespace velmora::test
