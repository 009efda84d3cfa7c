// WinHTTP is bound by name at run time; a system without it must come out
// as "no WinHTTP", never as a crash on a missing function.
#include "net/winhttp_api.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(WinHttpApiTest, BindsEveryFunctionOfTheSystemLibrary) {
  const WinHttpApi* api = WinHttp();
  ASSERT_NE(api, nullptr);
  EXPECT_TRUE(api->WinHttpCheckPlatform());
}

TEST(WinHttpApiTest, MissingLibraryOrFunctionsGiveNothing) {
  EXPECT_EQ(LoadWinHttpApi("velmora-no-such-library.dll"), nullptr);
  // A library that is there but is not WinHTTP.
  EXPECT_EQ(LoadWinHttpApi("kernel32.dll"), nullptr);
}

}  // namespace
}  // namespace velmora
