/*
 * Checks IsHotfixInstalled against the running Windows or Wine. It replaces the list it is given
 * with the hotfixes it finds and returns how many there are, whether it lists them all or asks for
 * one identifier.
 */
#include <gtest/gtest.h>
#include <objbase.h>

#include "running_under_wine.h"
#include "sys/hotfix.h"

namespace velmora {
namespace {

// The probe runs on a thread that has initialised COM, as the program's
// window thread has.
class HotfixTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(HotfixTest, ListsEveryInstalledHotfix) {
  TextArray hotfixes = {Text("stale")};
  int count = IsHotfixInstalled(hotfixes);
  EXPECT_EQ(count, static_cast<int>(hotfixes.size()));
  ASSERT_GE(count, 1) << "every supported Windows, and Wine, lists at least one";
  for (const Text& id : hotfixes) EXPECT_EQ(id.view().substr(0, 2), "KB");
  if (RunningUnderWine()) {
    EXPECT_EQ(hotfixes, TextArray{Text("KB1234567")});
  }
}

TEST_F(HotfixTest, AsksForOneIdentifier) {
  TextArray all;
  // The first identifier listed here becomes the one case that must be found again.
  ASSERT_GE(IsHotfixInstalled(all), 1);
  struct Case {
    Text id;
    int want;
  } cases[] = {
      {all.front(), 1},
      {Text("KB0000001"), 0},
      {Text("KB1'"), 0},  // a quote makes the query invalid
  };
  for (const Case& c : cases) {
    TextArray hotfixes = {Text("stale")};
    EXPECT_EQ(IsHotfixInstalled(hotfixes, c.id), c.want) << c.id.view();
    EXPECT_EQ(hotfixes.size(), static_cast<std::size_t>(c.want)) << c.id.view();
    if (c.want == 1) {
      EXPECT_EQ(hotfixes.front(), c.id);
    }
  }
}

// Without the fixture, no CoInitialize runs on this thread, so the probe gives 0 and an emptied
// list.
TEST(HotfixWithoutComTest, GivesNothingAndEmptiesTheList) {
  TextArray hotfixes = {Text("stale")};
  EXPECT_EQ(IsHotfixInstalled(hotfixes), 0);
  EXPECT_TRUE(hotfixes.empty());
}

}  // namespace
}  // namespace velmora
