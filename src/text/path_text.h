#pragma once
// Paths to and from the UTF-8 the command line speaks: std::filesystem's
// narrow strings are the system's code page on Windows, not UTF-8.

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace velmora
