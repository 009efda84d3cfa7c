// Every Windows executable carries the project's version in its version
// resource: the one velmora-cli --version prints.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "child_process.h"

namespace velmora {
namespace {

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

TEST(VersionResourceTest, ExecutablesCarryTheProjectVersion) {
  for (const char* exe : {VELMORA_CLI_EXE, VELMORA_EXE}) {
    std::wstring path = Wide(test::HostPath(exe));
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << exe;
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data())) << exe;

    void* value = nullptr;
    UINT length = 0;
    for (const wchar_t* name : {L"\\StringFileInfo\\080404b0\\ProductVersion",
                                L"\\StringFileInfo\\080404b0\\FileVersion"}) {
      ASSERT_TRUE(VerQueryValueW(info.data(), name, &value, &length)) << exe;
      EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), Wide(VELMORA_VERSION)) << exe;
    }
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length)) << exe;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), VELMORA_VERSION_MAJOR) << exe;
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), VELMORA_VERSION_MINOR) << exe;
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS) << exe;
  }
}

}  // namespace
}  // namespace velmora
