#include <windows.h>

#include <string>

#include "text/library_symbols.h"

namespace velmora {

namespace {

std::wstring Wide(const char* ascii) {
  return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

}  // namespace

void* OpenLibrary(const char* name, bool) {
  // A full path: the program's folder and the current one are never searched.
  wchar_t folder[MAX_PATH];
  UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::wstring path(folder, length);
  path.append(L"\\").append(Wide(name));
  return LoadLibraryW(path.c_str());
}

void* LoadedLibrary(const char* name) { return GetModuleHandleW(Wide(name).c_str()); }

void* SymbolOf(void* library, const char* name) {
  if (!library) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

}  // namespace velmora
