#include "sys/win32_system_library.h"

#include <string>

namespace velmora {

HMODULE LoadSystemLibrary(const wchar_t* name) {
  // A full path: the program's folder and the current one are never searched.
  wchar_t folder[MAX_PATH];
  UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::wstring path(folder, length);
  path.append(L"\\").append(name);
  return LoadLibraryW(path.c_str());
}

}  // namespace velmora
