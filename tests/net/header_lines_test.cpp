#include "net/header_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_printer.h"

namespace velmora {
namespace {

TEST(HeaderLinesTest, EveryCrAndLfEndsALineAndEmptyLinesAreDropped) {
  struct Case {
    std::string block;
    std::vector<std::string> lines;
  } cases[] = {
      {"A: 1\r\nB: 2", {"A: 1", "B: 2"}},
      {"A: 1\r\nB: 2\r\n", {"A: 1", "B: 2"}},
      {"A: 1\rB: 2\nC: 3", {"A: 1", "B: 2", "C: 3"}},  // bare ones cannot hide a header
      {"A: 1\n\rB: 2", {"A: 1", "B: 2"}},
      {"\r\nCookie: a=1\r\n", {"Cookie: a=1"}},  // a cookie line added to an empty block
      {"A: 1\r\n\r\nB: 2", {"A: 1", "B: 2"}},    // an empty line would end the block
      {"\r\n\n\r", {}},
      {"", {}},
      {"A:\t x ", {"A:\t x "}},  // the rest of a line is left alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    std::vector<Text> expected;
    for (const std::string& line : c.lines) expected.emplace_back(line);
    EXPECT_EQ(HeaderLines(Text(c.block)), expected);
  }
}

}  // namespace
}  // namespace velmora
