// The main window as a screen reader and a keyboard user meet it: one table
// of names, roles, descriptions and values, and the Tab order, checked on
// either toolkit through its driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessibility_driver.h"
#include "expected_accessibility.h"
#include "loopback_server.h"
#include "utf8_literal.h"

namespace velmora::test {
namespace {

class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(driver_->Open(host_)); }

  std::string host_ = "www.kuwo.cn";
  std::unique_ptr<AccessibilityDriver> driver_ = MakeAccessibilityDriver();
};

TEST_F(AccessibilityTest, EveryControlHasItsNameRoleDescriptionAndValue) {
  // The first tick writes the time label, which the slider is read with;
  // with nothing played it writes the same time ever after.
  const std::string first = driver_->ShownText(kTimeLabel);
  ASSERT_TRUE(driver_->PumpUntil([&] { return driver_->ShownText(kTimeLabel) != first; }, 10000));
  const std::string time = driver_->ShownText(kTimeLabel);

  for (const ExpectedAccessible& expected : kExpectedAccessibles) {
    SCOPED_TRACE(LayoutOf(expected.id).name);
    std::optional<AccessibleReading> reading = driver_->Read(expected.id);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->role, expected.role);
    EXPECT_EQ(reading->name, expected.name ? Utf8(expected.name) : time);
    EXPECT_EQ(reading->description, expected.description ? Utf8(expected.description) : time);
    if (expected.value)
      EXPECT_EQ(reading->value, Utf8(expected.value));
    else
      EXPECT_FALSE(reading->value) << *reading->value;
  }
}

class ResolutionAnnouncementTest : public AccessibilityTest {
 protected:
  void SetUp() override {
    host_ = service_.Host();
    AccessibilityTest::SetUp();
  }
  LoopbackServer service_{LoopbackServer::Reply(R"({"code":-1,"msg":"歌曲不存在"})")};
};

// The reason shows as the box's grey hint, which a screen reader cannot see:
// it is the box's description, and the change is announced.
TEST_F(ResolutionAnnouncementTest, FailureReasonIsTheOutputBoxDescription) {
  const int before = driver_->Announcements(kOutput, Announced::kDescription);
  driver_->Click(kParseButton);
  ASSERT_EQ(service_.RequestCount(), 1);
  const std::string hint = driver_->OutputHint();
  ASSERT_FALSE(hint.empty());
  std::optional<AccessibleReading> reading = driver_->Read(kOutput);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->name, Utf8(u8"音乐直连"));
  EXPECT_EQ(reading->description, hint);
  EXPECT_EQ(reading->value, "");
  EXPECT_TRUE(driver_->PumpUntil(
      [&] { return driver_->Announcements(kOutput, Announced::kDescription) > before; }, 5000));
}

class FoundAddressTest : public AccessibilityTest {
 protected:
  void SetUp() override {
    host_ = service_.Host();
    AccessibilityTest::SetUp();
  }
  LoopbackServer service_{LoopbackServer::Reply(
      R"({"code":200,"msg":"success","data":{"url":"http://127.0.0.1/x.mp3"}})")};
};

TEST_F(FoundAddressTest, AddressIsTheOutputBoxValueAndIsAnnounced) {
  const int before = driver_->Announcements(kOutput, Announced::kValue);
  driver_->Click(kParseButton);
  std::optional<AccessibleReading> reading = driver_->Read(kOutput);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->name, Utf8(u8"音乐直连"));
  EXPECT_EQ(reading->value, "http://127.0.0.1/x.mp3");
  EXPECT_EQ(reading->description, "");
  EXPECT_TRUE(driver_->PumpUntil(
      [&] { return driver_->Announcements(kOutput, Announced::kValue) > before; }, 5000));
}

// Tab visits the table's Tab stops in its order and round again, and each
// looks different while it has the focus than once Tab has taken it on.
TEST_F(AccessibilityTest, TabFollowsTheTableAndFocusShows) {
  std::vector<ControlId> stops;
  for (const ExpectedAccessible& expected : kExpectedAccessibles)
    if (expected.tabStop) stops.push_back(expected.id);
  ASSERT_TRUE(driver_->Focus(stops.front()));
  for (ControlId stop : stops) {
    SCOPED_TRACE(LayoutOf(stop).name);
    ASSERT_EQ(driver_->Focused(), stop);
    const std::string focused = driver_->FocusLook(stop);
    driver_->PressTab();
    EXPECT_NE(driver_->Focused(), stop);
    EXPECT_NE(driver_->FocusLook(stop), focused) << "focus does not show";
  }
  EXPECT_EQ(driver_->Focused(), stops.front());
}

// The browser button with no address in the box says so: Space clicked it.
TEST_F(AccessibilityTest, SpaceClicksTheFocusedButton) {
  ASSERT_TRUE(driver_->Focus(kBrowserButton));
  driver_->PressSpace();
  EXPECT_EQ(driver_->NoticesShown(), 1);
}

}  // namespace
}  // namespace velmora::test
