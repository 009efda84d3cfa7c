#pragma once
// The screen scales both windows are tested at; every scale multiplies the
// 96-dpi places of the window's layout. A run at one scale is a child
// process: Qt reads its scale factor, and Wine its DPI, only when a program
// starts.

#include <cstdlib>
#include <fstream>
#include <string>

namespace velmora::test {

struct ScreenScale {
  int dpi;               // Windows: LogPixels
  const char* qtFactor;  // Linux: QT_SCALE_FACTOR
};

inline constexpr ScreenScale kScreenScales[] = {{96, "1"}, {120, "1.25"}, {144, "1.5"}, {192, "2"}};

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
