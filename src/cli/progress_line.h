#pragma once
// The line a download shows on a terminal while it runs.

#include <cstdint>
#include <string>

namespace velmora {

// "1.5 MiB" style: B below 1 KiB, then KiB, MiB, GiB with one decimal.
std::string FormatBytes(std::int64_t bytes);

// "name  12.0 MiB / 40.0 MiB  3.1 MiB/s  0:09 left"; without a known total
// (total < 0) no total and no time left, and with no rate yet "--:--".
std::string ProgressLine(const std::string& name, std::int64_t done, std::int64_t total,
                         double bytesPerSecond);

}  // namespace velmora
