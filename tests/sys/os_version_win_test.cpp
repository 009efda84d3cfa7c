#include <gtest/gtest.h>
#include <windows.h>

#include "running_under_wine.h"
#include "sys/system_globals.h"

namespace velmora {
namespace {

// ntdll's own answer, from a different interface than the probe's.
OSVERSIONINFOW SystemVersion() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  using GetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  auto get = reinterpret_cast<GetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  if (get) get(&info);
  return info;
}

TEST(OsVersionWin32Test, ProbeMatchesTheSystemsOwnVersion) {
  OSVERSIONINFOW system = SystemVersion();
  ASSERT_NE(system.dwMajorVersion, 0u);
  std::uint32_t major = 0, minor = 0;
  ASSERT_TRUE(GetProcessOsVersion(major, minor));
  EXPECT_EQ(major, system.dwMajorVersion);
  EXPECT_EQ(minor, system.dwMinorVersion);
  ProbeOsVersion();
  EXPECT_EQ(OsVersion, PackOsVersion(system.dwMajorVersion, system.dwMinorVersion));
}

// The test prefix is made fresh for each run, and a fresh one is Windows 7.
TEST(OsVersionWin32Test, AFreshWinePrefixIsWindows7) {
  if (!RunningUnderWine()) GTEST_SKIP() << "only a fresh Wine prefix has a known version";
  ProbeOsVersion();
  EXPECT_EQ(OsVersion, 0x0601);
}

}  // namespace
}  // namespace velmora
