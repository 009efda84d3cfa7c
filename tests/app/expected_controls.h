#pragma once
// What the main window shows at 100 % (96 dpi), control by control in the
// order of creation: one table that the Qt and the Win32 window tests both
// check. Written out rather than read from the layout, so a wrong place,
// name or caption there fails.

#include "app/window_layout.h"

namespace velmora::test {

struct ExpectedControl {
  ControlId id;
  const char* name;
  ControlKind kind;
  int left, top, width, height;
  const char8_t* content;  // the window opened for the service www.kuwo.cn
  bool tabStop;
};

inline constexpr ExpectedControl kExpectedControls[] = {
    {kInput, "编辑框1", ControlKind::kEditBox, 8, 8, 432, 32,
     u8"https://www.kuwo.cn/play_detail/215257", true},
    {kHomePageButton, "按钮4", ControlKind::kButton, 224, 40, 96, 32, u8"打开酷我音乐", true},
    {kParseButton, "按钮1", ControlKind::kButton, 320, 40, 120, 32, u8"解析", true},
    {kInputLabel, "标签1", ControlKind::kLabel, 8, 48, 208, 16, u8"输入音乐ID或者音乐链接", false},
    {kPicture, "图片框1", ControlKind::kPicture, 8, 72, 440, 88, u8"", false},
    {kOutput, "编辑框2", ControlKind::kEditBox, 8, 160, 432, 40, u8"", true},
    {kOutputLabel, "标签3", ControlKind::kHint, 8, 200, 208, 24,
     u8"音乐直连↑\r\n需要下载请点击浏览器打开，右键下载", false},
    {kPlayButton, "按钮2", ControlKind::kButton, 224, 200, 112, 40, u8"在线播放", true},
    {kBrowserButton, "按钮3", ControlKind::kButton, 336, 200, 104, 40, u8"浏览器打开下载", true},
    {kSlider, "滑块条1", ControlKind::kSlider, 8, 256, 280, 24, u8"", false},
    {kTimeLabel, "标签2", ControlKind::kLabel, 296, 256, 144, 32, u8"标签", false},
};

}  // namespace velmora::test
