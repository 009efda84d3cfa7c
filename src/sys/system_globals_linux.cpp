/*
 * Reads the kernel release from uname and parses its leading major.minor, such as 6.1.
 */
#include <sys/utsname.h>

#include "sys/system_globals.h"

namespace velmora {

bool GetProcessOsVersion(std::uint32_t& major, std::uint32_t& minor) {
  utsname name{};
  if (uname(&name) != 0) return false;
  return ParseOsRelease(name.release, major, minor);
}

}  // namespace velmora
