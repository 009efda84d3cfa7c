#pragma once
// The screen scales both windows are tested at, and the places of their
// controls at 100 % (96 dpi) that every scale multiplies. A run at one scale
// is a child process: Qt reads its scale factor, and Wine its DPI, only when
// a program starts.

#include <cstdlib>
#include <fstream>
#include <string>

namespace velmora::test {

struct ScreenScale {
  int dpi;               // Windows: LogPixels
  const char* qtFactor;  // Linux: QT_SCALE_FACTOR
};

inline constexpr ScreenScale kScreenScales[] = {{96, "1"}, {120, "1.25"}, {144, "1.5"}, {192, "2"}};

struct ControlPlace {
  const char* name;  // the Qt object name; Win32 creates them in this order
  int left, top, width, height;
  bool captioned;  // shows a caption of its own that must fit it
};

inline constexpr ControlPlace kControlPlaces[] = {
    {"编辑框1", 8, 8, 432, 32, false},  {"按钮4", 224, 40, 96, 32, true},
    {"按钮1", 320, 40, 120, 32, true},  {"标签1", 8, 48, 208, 16, true},
    {"图片框1", 8, 72, 440, 88, false}, {"编辑框2", 8, 160, 432, 40, false},
    {"标签3", 8, 200, 208, 24, true},   {"按钮2", 224, 200, 112, 40, true},
    {"按钮3", 336, 200, 104, 40, true}, {"滑块条1", 8, 256, 280, 24, false},
    {"标签2", 296, 256, 144, 32, true},
};
inline constexpr int kParseButton = 2;  // 按钮1, 解析

// A length at 96 dpi, at dpi (a tolerance of a pixel covers either rounding).
inline int Scaled(int length, int dpi) { return (length * dpi + 48) / 96; }

// The child run's side: the DPI it was started for (96 when run on its own),
// and the file where it reports the DPI its window had once every check ran.
inline constexpr char kScaleVariable[] = "VELMORA_TEST_DPI";
inline constexpr char kReportVariable[] = "VELMORA_TEST_SCALE_REPORT";

inline int RequestedDpi() {
  const char* dpi = std::getenv(kScaleVariable);
  return dpi ? std::atoi(dpi) : 96;
}

inline void ReportDpi(int dpi) {
  if (const char* path = std::getenv(kReportVariable)) std::ofstream(path) << dpi;
}

inline int ReportedDpi(const std::string& path) {
  int dpi = 0;
  std::ifstream(path) >> dpi;
  return dpi;
}

}  // namespace velmora::test
