/*
 * Builds a download's progress text from byte counts and a rate, with sizes in binary units and
 * the time left rounded up to whole seconds.
 */
#include "cli/progress_line.h"

#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// m:ss, or h:mm:ss from an hour on.
std::string Duration(double seconds) {
  // Rounding up means 0.2 seconds left shows 0:01, not 0:00.
  auto whole = static_cast<long long>(std::ceil(seconds));
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string FormatBytes(std::int64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
  double value = static_cast<double>(bytes) / 1024;
  int unit = 0;
  // TiB is the last unit: 2^50 bytes shows "1024.0 TiB".
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  return text;
}

std::string ProgressLine(const std::string& name, std::int64_t done, std::int64_t total,
                         double bytesPerSecond) {
  std::string line = name + "  " + FormatBytes(done);
  if (total >= 0) line += " / " + FormatBytes(total);
  // A rate below one byte a second counts as none. This also keeps the time-left division from
  // dividing by zero.
  bool moving = bytesPerSecond >= 1;
  line += "  " + (moving ? FormatBytes(static_cast<std::int64_t>(bytesPerSecond)) + "/s" : "--");
  if (total >= 0)
    line += "  " +
            (moving ? Duration(static_cast<double>(total - done) / bytesPerSecond) : "--:--") +
            " left";
  return line;
}

}  // namespace velmora
