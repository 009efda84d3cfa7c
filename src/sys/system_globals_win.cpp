#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstring>

#include "sys/system_globals.h"
#include "text/library_symbols.h"

namespace velmora {

namespace {

// Where the process environment block keeps the system's version numbers
// (OSMajorVersion, then OSMinorVersion): its layout differs with the
// pointer width.
constexpr std::size_t kMajorOffset = sizeof(void*) == 8 ? 0x118 : 0xA4;
constexpr std::size_t kMinorOffset = sizeof(void*) == 8 ? 0x11C : 0xA8;

using QueryInformationProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

}  // namespace

bool GetProcessOsVersion(std::uint32_t& major, std::uint32_t& minor) {
  // Bound by name: ntdll's import library is not part of every toolchain.
  auto query =
      SymbolOf<QueryInformationProcess>(LoadedLibrary("ntdll.dll"), "NtQueryInformationProcess");
  if (!query) return false;
  PROCESS_BASIC_INFORMATION info{};
  ULONG returned = 0;
  if (query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, &returned) != 0)
    return false;
  // The block belongs to this process: plain reads of its own memory.
  const auto* peb = reinterpret_cast<const unsigned char*>(info.PebBaseAddress);
  std::memcpy(&major, peb + kMajorOffset, sizeof major);
  std::memcpy(&minor, peb + kMinorOffset, sizeof minor);
  return true;
}

}  // namespace velmora
