#include "app/browser_buttons.h"

#include <gtest/gtest.h>

#include "fake_window_view.h"
#include "text/charset.h"

namespace velmora {
namespace {

using test::FakeWindowView;

TEST(BrowserButtonsTest, HandWebAddressesOverUnchanged) {
  for (const char* address : {"http://x/a%20b", "HTTPS://x/%E6?q=1#f"}) {
    FakeWindowView view;
    view.output = Text(address);
    OpenAddressInBrowser(view);
    ASSERT_EQ(view.opened.size(), 1u);
    EXPECT_EQ(view.opened[0].bytes(), address);
    EXPECT_TRUE(view.notices.empty());
  }
  FakeWindowView view;
  OpenServiceHomePage(view, Text("www.kuwo.cn"));
  ASSERT_EQ(view.opened.size(), 1u);
  EXPECT_EQ(view.opened[0].bytes(), "https://www.kuwo.cn");
}

TEST(BrowserButtonsTest, AnythingElseOpensNothingAndSaysSo) {
  for (const char* text :
       {"", " http://x/", "file:///etc/passwd", "javascript:alert(1)", "www.kuwo.cn/x.mp3",
        "http:/x", "http://x/\r\nLocation: y", "http://x/a b", "http://x/\" --flag"}) {
    FakeWindowView view;
    view.output = Text(text);
    OpenAddressInBrowser(view);
    EXPECT_TRUE(view.opened.empty()) << text;
    ASSERT_EQ(view.notices.size(), 1u) << text;
    EXPECT_EQ(view.notices[0], GbkText(u8"没有可打开的网址"));
  }
}

}  // namespace
}  // namespace velmora
