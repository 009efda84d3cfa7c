// The window layout both toolkits build from, on its own.

#include "app/window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "text/charset.h"

namespace velmora {
namespace {

bool Overlap(const ControlPlace& a, const ControlPlace& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// Identifiers run in the table's order, which LayoutOf and the Win32 dialog
// manager's Tab order both rely on; names are unique, so each finds one
// control.
TEST(WindowLayoutTest, IdentifiersFollowTheOrderOfCreationAndNamesAreUnique) {
  std::set<std::string> names;
  for (int i = 0; i < static_cast<int>(std::size(kControls)); ++i) {
    const ControlLayout& control = kControls[i];
    SCOPED_TRACE(control.name);
    EXPECT_EQ(control.id, kInput + i);
    EXPECT_EQ(&LayoutOf(control.id), &control);
    EXPECT_TRUE(names.insert(control.name).second) << "named twice";
  }
}

// The smallest client area the window shrinks to still holds every control
// wholly, and no two controls share a pixel, so a click reaches the one it
// lands on.
TEST(WindowLayoutTest, ControlsFitTheSmallestClientAreaWithoutOverlapping) {
  int right = 0, bottom = 0;
  for (const ControlLayout& control : kControls) {
    SCOPED_TRACE(control.name);
    const ControlPlace& place = control.place;
    EXPECT_GT(place.width, 0);
    EXPECT_GT(place.height, 0);
    EXPECT_GE(place.left, 0);
    EXPECT_GE(place.top, 0);
    right = std::max(right, place.left + place.width);
    bottom = std::max(bottom, place.top + place.height);
    for (const ControlLayout& other : kControls) {
      if (&other == &control) continue;
      EXPECT_FALSE(Overlap(place, other.place)) << other.name;
    }
  }
  EXPECT_EQ(right, kMinClientWidth);
  EXPECT_EQ(bottom, kMinClientHeight);
  EXPECT_LT(kMinClientWidth, kOuterWidth);
  EXPECT_LT(kMinClientHeight, kOuterHeight);
}

// The Qt window shows a caption as written, the Win32 window through code
// page 936: every character must survive that, or the two would differ.
TEST(WindowLayoutTest, CaptionsHoldInCodePage936) {
  for (const ControlLayout& control : kControls) {
    SCOPED_TRACE(control.name);
    Bytes utf8(reinterpret_cast<const char*>(control.caption.data()), control.caption.size());
    EXPECT_EQ(TextToUtf8(GbkText(control.caption)), utf8);
  }
}

TEST(WindowLayoutTest, DefaultInputIsTheSampleTrackOnTheService) {
  EXPECT_EQ(DefaultInput(Text("www.kuwo.cn")), Text("https://www.kuwo.cn/play_detail/215257"));
  EXPECT_EQ(DefaultInput(Text("127.0.0.1:8080")),
            Text("https://127.0.0.1:8080/play_detail/215257"));
}

}  // namespace
}  // namespace velmora
