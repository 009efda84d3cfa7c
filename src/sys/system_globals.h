#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// Running system's version: major in the high byte, minor in the low byte; 0
// when it cannot be read.
extern std::int32_t OsVersion;

// Sets DefaultCodePage to 936, then probes the OS version.
void InitSystemGlobals();
void ProbeOsVersion();
// Reads the running system's major and minor version: the kernel release on
// Linux, the process environment block on Windows. On failure returns false
// and leaves both outputs as they were.
bool GetProcessOsVersion(std::uint32_t& major, std::uint32_t& minor);

// The version word a reader gives: both numbers start at 0 and what it left
// is packed; 0 when it fails, whatever it wrote before failing.
using OsVersionReader = bool (*)(std::uint32_t& major, std::uint32_t& minor);
std::int32_t ReadOsVersion(OsVersionReader reader);
// The version packing: (major & 0xFF) << 8 | (minor & 0xFF).
std::int32_t PackOsVersion(std::uint32_t major, std::uint32_t minor);
// Major and minor from the front of a release string such as "6.1.0-18-amd64".
// On failure returns false and leaves both outputs as they were.
bool ParseOsRelease(std::string_view release, std::uint32_t& major, std::uint32_t& minor);

}  // namespace velmora
