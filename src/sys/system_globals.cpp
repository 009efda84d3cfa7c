/*
 * Sets the program's system globals at start-up: InitSystemGlobals fixes the code page, then
 * ProbeOsVersion stores the version that the platform's GetProcessOsVersion reads, packed into one
 * word. ReadOsVersion takes any reader, so packing and failure can be exercised without the
 * platform.
 */
#include "sys/system_globals.h"

#include <charconv>

#include "text/charset.h"

namespace velmora {

std::int32_t OsVersion = 0;

void InitSystemGlobals() {
  DefaultCodePage = 936;
  ProbeOsVersion();
}

void ProbeOsVersion() { OsVersion = ReadOsVersion(GetProcessOsVersion); }

std::int32_t ReadOsVersion(OsVersionReader reader) {
  std::uint32_t major = 0, minor = 0;
  // A reader that fails may have written one number already.
  return reader(major, minor) ? PackOsVersion(major, minor) : 0;
}

std::int32_t PackOsVersion(std::uint32_t major, std::uint32_t minor) {
  // Only the low byte of each number is kept: 6.1 packs to 0x0601.
  return static_cast<std::int32_t>((major & 0xFF) << 8 | (minor & 0xFF));
}

bool ParseOsRelease(std::string_view release, std::uint32_t& major, std::uint32_t& minor) {
  const char* end = release.data() + release.size();
  std::uint32_t readMajor = 0, readMinor = 0;
  auto [dot, majorError] = std::from_chars(release.data(), end, readMajor);
  // A lone major such as "6" has no dot after it and fails.
  if (majorError != std::errc() || dot == end || *dot != '.') return false;
  auto [rest, minorError] = std::from_chars(dot + 1, end, readMinor);
  if (minorError != std::errc()) return false;
  major = readMajor;
  minor = readMinor;
  return true;
}

}  // namespace velmora
