#include <windows.h>

#include "test_platform.h"

namespace velmora {

bool BuiltForWindows() { return true; }

// Wine's ntdll exports its version; Windows' does not.
bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace velmora
