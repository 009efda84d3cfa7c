// The opener on Linux: xdg-open, replaced by a recording stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_opener.h"
#include "sys/shell_open.h"

namespace velmora {
namespace {

// The opener itself refuses what is no web address, whoever asks.
TEST(ShellOpenTest, HandsOnWebAddressesOnly) {
  test::RecordingOpener opener;
  for (const char* text : {"file:///etc/passwd", "", "-x", "javascript:alert(1)", "http://host/\n",
                           "https://host/a b", "https://host/a?b=%20c"})
    ShellOpen(Text(text));
  std::vector<std::string> opened = opener.Opened(1);
  // Nothing refused may have slipped in before or after the one web address.
  opened = opener.Opened(2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://host/a?b=%20c");
}

}  // namespace
}  // namespace velmora
