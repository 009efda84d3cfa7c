#pragma once
// What a screen reader is told of each control of the main window opened for
// the service www.kuwo.cn, in the order of creation: one table that the Qt
// window (through QAccessible, and end to end through AT-SPI) and the Win32
// window (through Active Accessibility) are both read against. Written out
// rather than read from the layout, so a wrong name there fails.

#include "app/window_layout.h"

namespace velmora::test {

// Each toolkit's own role for these is in its driver.
enum class AccessibleRole { kEditableText, kPushButton, kStaticText, kGraphic, kSlider };

struct ExpectedAccessible {
  ControlId id;
  AccessibleRole role;
  const char8_t* name;         // nullptr: what the time label shows at the time
  const char8_t* description;  // nullptr: what the time label shows at the time
  const char8_t* value;        // nullptr: the control reports no value
  bool tabStop;                // Tab visits these in the table's order
};

inline constexpr ExpectedAccessible kExpectedAccessibles[] = {
    {kInput, AccessibleRole::kEditableText, u8"输入音乐ID或者音乐链接", u8"",
     u8"https://www.kuwo.cn/play_detail/215257", true},
    {kHomePageButton, AccessibleRole::kPushButton, u8"打开酷我音乐", u8"", nullptr, true},
    {kParseButton, AccessibleRole::kPushButton, u8"解析", u8"", nullptr, true},
    {kInputLabel, AccessibleRole::kStaticText, u8"输入音乐ID或者音乐链接", u8"", nullptr, false},
    {kPicture, AccessibleRole::kGraphic,
     u8"示例链接：https://www.kuwo.cn/play_detail/215257，末尾的数字215257就是音乐ID", u8"",
     nullptr, false},
    // Its description is the hint: empty until a resolution fails.
    {kOutput, AccessibleRole::kEditableText, u8"音乐直连", u8"", u8"", true},
    {kOutputLabel, AccessibleRole::kStaticText, u8"音乐直连↑\r\n需要下载请点击浏览器打开，右键下载",
     u8"", nullptr, false},
    {kPlayButton, AccessibleRole::kPushButton, u8"在线播放", u8"", nullptr, true},
    {kBrowserButton, AccessibleRole::kPushButton, u8"浏览器打开下载", u8"", nullptr, true},
    // The position, 1 to 100; the played time is read with it.
    {kSlider, AccessibleRole::kSlider, u8"播放进度", nullptr, u8"1", false},
    {kTimeLabel, AccessibleRole::kStaticText, nullptr, u8"", nullptr, false},
};

}  // namespace velmora::test
