#pragma once
// The main window's layout, which the Qt and the Win32 window both build
// from: the outer size, the controls in the order of creation with their
// identifiers, object names, kinds, places, captions and accessible names,
// and the input box's first text. Sizes and places are at 96 dpi (100 %).

#include "app/captions.h"
#include "text/text.h"

namespace velmora {

// The outer size, frame included.
inline constexpr int kOuterWidth = 459;
inline constexpr int kOuterHeight = 326;
// The controls must fit wholly inside the client area: the picture box ends
// at 448 and the time label at 288.
inline constexpr int kMinClientWidth = 448;
inline constexpr int kMinClientHeight = 288;
// The output box's hint takes two lines in its 24 pixels: a 10-pixel font.
inline constexpr int kSmallFontHeight = 10;

// In the order of creation, which is also the order in which Tab visits
// those that take it. None is IDOK (1) or IDCANCEL (2): Enter has no
// meaning here and Esc closes the window.
enum ControlId : int {
  kInput = 101,     // "编辑框1"
  kHomePageButton,  // "按钮4"
  kParseButton,     // "按钮1"
  kInputLabel,      // "标签1"
  kPicture,         // "图片框1"
  kOutput,          // "编辑框2"
  kOutputLabel,     // "标签3"
  kPlayButton,      // "按钮2"
  kBrowserButton,   // "按钮3"
  kSlider,          // "滑块条1"
  kTimeLabel,       // "标签2"
};

enum class ControlKind {
  kEditBox,  // one line, takes Tab
  kButton,   // a push button, takes Tab; Enter does not click it
  kLabel,    // one line, left, centred vertically
  kHint,     // up to two lines in the small font, left, from the top
  kPicture,  // the hint picture, stretched over the control
  kSlider,   // horizontal, 1 to 100, a tick at every unit
};

struct ControlPlace {
  int left, top, width, height;
};

struct ControlLayout {
  ControlId id;
  const char* name;  // the object name, UTF-8
  ControlKind kind;
  ControlPlace place;
  std::u8string_view caption;  // empty for a control without one
  // What a screen reader announces the control as; empty where that is the
  // control's own text (its caption, or what a label shows now).
  std::u8string_view accessibleName = {};
};

inline constexpr ControlLayout kControls[] = {
    {kInput, "编辑框1", ControlKind::kEditBox, {8, 8, 432, 32}, {}, captions::kInputLabel},
    {kHomePageButton, "按钮4", ControlKind::kButton, {224, 40, 96, 32}, captions::kHomePageButton},
    {kParseButton, "按钮1", ControlKind::kButton, {320, 40, 120, 32}, captions::kParseButton},
    {kInputLabel, "标签1", ControlKind::kLabel, {8, 48, 208, 16}, captions::kInputLabel},
    {kPicture, "图片框1", ControlKind::kPicture, {8, 72, 440, 88}, {}, captions::kPictureName},
    {kOutput, "编辑框2", ControlKind::kEditBox, {8, 160, 432, 40}, {}, captions::kOutputName},
    {kOutputLabel, "标签3", ControlKind::kHint, {8, 200, 208, 24}, captions::kOutputLabel},
    {kPlayButton, "按钮2", ControlKind::kButton, {224, 200, 112, 40}, captions::kPlayButton},
    {kBrowserButton, "按钮3", ControlKind::kButton, {336, 200, 104, 40}, captions::kBrowserButton},
    {kSlider, "滑块条1", ControlKind::kSlider, {8, 256, 280, 24}, {}, captions::kSliderName},
    {kTimeLabel, "标签2", ControlKind::kLabel, {296, 256, 144, 32}, captions::kTimeLabel},
};

// The control with id; every id has one.
constexpr const ControlLayout& LayoutOf(ControlId id) { return kControls[id - kInput]; }

// What the input box shows when the window opens: a sample track's page on
// the service.
inline Text DefaultInput(const Text& serviceHost) {
  return Text("https://") + serviceHost + Text("/play_detail/215257");
}

}  // namespace velmora
