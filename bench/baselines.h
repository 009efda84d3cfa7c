#pragma once
// What the benchmarks share: timing, medians, and the curl baselines that
// the engine's figures are ratios against.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace velmora::bench {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Work>
double MsOf(Work work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// `curl -s -o /dev/null url`; whether it succeeded.
bool RunCurlTool(const std::string& url);

// A libcurl write callback that appends to the std::string in its data.
std::size_t AppendToString(char* data, std::size_t size, std::size_t count, void* buffer);

}  // namespace velmora::bench
