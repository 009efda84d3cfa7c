#pragma once
// The window's own texts. The controls' captions are UTF-8, which each
// toolkit takes as it is: showing the window converts nothing. The messages
// are in code page 936, converted on first use.

#include <string_view>

#include "text/text.h"

namespace velmora::captions {

inline constexpr std::u8string_view kParseButton = u8"解析";
inline constexpr std::u8string_view kPlayButton = u8"在线播放";
inline constexpr std::u8string_view kBrowserButton = u8"浏览器打开下载";
inline constexpr std::u8string_view kHomePageButton = u8"打开酷我音乐";
inline constexpr std::u8string_view kInputLabel = u8"输入音乐ID或者音乐链接";
// The two-line hint under the output box.
inline constexpr std::u8string_view kOutputLabel =
    u8"音乐直连↑\r\n需要下载请点击浏览器打开，右键下载";
// Until the first tick.
inline constexpr std::u8string_view kTimeLabel = u8"标签";

// What a screen reader calls the controls that show no caption of their own.
inline constexpr std::u8string_view kOutputName = u8"音乐直连";
inline constexpr std::u8string_view kPictureName =
    u8"示例链接：https://www.kuwo.cn/play_detail/215257，末尾的数字215257就是音乐ID";
inline constexpr std::u8string_view kSliderName = u8"播放进度";

const Text& MessageCaption();     // "信息："
const Text& EmptyInputMessage();  // shown when the input box is empty

// Shown by the browser button when the output box holds no web address.
const Text& NoWebAddressMessage();

}  // namespace velmora::captions
