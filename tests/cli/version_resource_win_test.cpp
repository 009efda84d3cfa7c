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

// The ASSERTs end this executable's checks only: each read needs the one
// before it.
void ExpectProjectVersion(const char* exe) {
  std::wstring path = Wide(test::HostPath(exe));
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  UINT length = 0;
  for (const wchar_t* name : {L"\\StringFileInfo\\080404b0\\ProductVersion",
                              L"\\StringFileInfo\\080404b0\\FileVersion"}) {
    SCOPED_TRACE(name);
    void* text = nullptr;
    EXPECT_TRUE(VerQueryValueW(info.data(), name, &text, &length));
    if (text) {
      EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(text)), Wide(VELMORA_VERSION));
    }
  }
  void* value = nullptr;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), VELMORA_VERSION_MAJOR);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), VELMORA_VERSION_MINOR);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
}

TEST(VersionResourceTest, ExecutablesCarryTheProjectVersion) {
  for (const char* exe : {VELMORA_CLI_EXE, VELMORA_EXE}) {
    SCOPED_TRACE(exe);
    ExpectProjectVersion(exe);
  }
}

}  // namespace
}  // namespace velmora
