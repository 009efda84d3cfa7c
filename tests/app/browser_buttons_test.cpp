#include "app/browser_buttons.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_window_view.h"
#include "text/charset.h"

namespace velmora {
namespace {

using test::FakeWindowView;

TEST(BrowserButtonsTest, HandWebAddressesOverUnchanged) {
  // The scheme may be in any letter case, and percent escapes, a query and a fragment pass through
  // as they stand.
  for (const char* address : {"http://x/a%20b", "HTTPS://x/%E6?q=1#f"}) {
    SCOPED_TRACE(address);
    FakeWindowView view;
    view.output = Text(address);
    OpenAddressInBrowser(view);
    EXPECT_EQ(view.opened, std::vector<Text>{Text(address)});
    EXPECT_TRUE(view.notices.empty());
  }
  FakeWindowView view;
  OpenServiceHomePage(view, Text("www.kuwo.cn"));
  ASSERT_EQ(view.opened.size(), 1u);
  EXPECT_EQ(view.opened[0].bytes(), "https://www.kuwo.cn");
}

TEST(BrowserButtonsTest, AnythingElseOpensNothingAndSaysSo) {
  // These are rejected: empty text, a leading blank, other schemes, no scheme, a single slash, a
  // line break, a raw space and a quote.
  for (const char* text :
       {"", " http://x/", "file:///etc/passwd", "javascript:alert(1)", "www.kuwo.cn/x.mp3",
        "http:/x", "http://x/\r\nLocation: y", "http://x/a b", "http://x/\" --flag"}) {
    SCOPED_TRACE(text);
    FakeWindowView view;
    view.output = Text(text);
    OpenAddressInBrowser(view);
    EXPECT_TRUE(view.opened.empty());
    EXPECT_EQ(view.notices, std::vector<Text>{GbkText(u8"没有可打开的网址")});
  }
}

}  // namespace
}  // namespace velmora
