/*
 * Scans header blocks as string views: it splits a request block into lines and looks up one named
 * value in an answer block.
 */
#include "net/header_lines.h"

#include <algorithm>
#include <string_view>

#include "text/ascii_case.h"

namespace velmora {

std::vector<Text> HeaderLines(const Text& block) {
  std::vector<Text> lines;
  std::string_view rest = block.view();
  while (!rest.empty()) {
    std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    if (end > 0) lines.emplace_back(rest.substr(0, end));
    // Skips one line-end byte, so a CRLF leaves an empty segment between its two bytes, which the
    // check above drops.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return lines;
}

std::optional<std::string_view> AnswerHeader(std::string_view block, std::string_view name) {
  std::size_t start = std::min(block.find("\r\n"), block.size());  // past the status line
  while (start < block.size()) {
    start += 2;
    std::size_t end = std::min(block.find("\r\n", start), block.size());
    std::string_view line = block.substr(start, end - start);
    // Checking the size first keeps line[name.size()] in range, and the colon must follow the name
    // directly.
    if (line.size() > name.size() && line[name.size()] == ':' &&
        StartsWithIgnoringCase(line, name)) {
      std::string_view value = line.substr(name.size() + 1);
      return value.substr(std::min(value.find_first_not_of(" \t"), value.size()));
    }
    start = end;
  }
  return std::nullopt;
}

}  // namespace velmora
