/*
 * On Linux IsHotfixInstalled finds nothing: it returns 0 and empties the list it was given, with
 * or without an identifier.
 */
#include <gtest/gtest.h>

#include "sys/hotfix.h"

namespace velmora {
namespace {

TEST(HotfixTest, ListIsEmptiedAndNothingIsFound) {
  TextArray hotfixes = {Text("KB1"), Text("KB2")};
  EXPECT_EQ(IsHotfixInstalled(hotfixes, Text("KB3140245")), 0);
  EXPECT_TRUE(hotfixes.empty());
  hotfixes = {Text("KB1")};
  EXPECT_EQ(IsHotfixInstalled(hotfixes), 0);
  EXPECT_TRUE(hotfixes.empty());
}

}  // namespace
}  // namespace velmora
