#pragma once
// System libraries that only some actions need are loaded on the first of
// them rather than at start-up, and their functions bound by name. Each
// library comes from the system folder only, and stays loaded.

#include <windows.h>

namespace velmora {

// The named library from the system folder; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);

// The module's export of that name; null when it or the module is missing.
template <typename Function>
Function ExportOf(HMODULE module, const char* name) {
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Sets function to the module's export of that name; false when it is
// missing.
template <typename Function>
bool BindExport(HMODULE module, const char* name, Function& function) {
  function = ExportOf<Function>(module, name);
  return function != nullptr;
}

// The export of a system library, loaded by the first call; null when
// either is missing.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
  return ExportOf<Function>(LoadSystemLibrary(library), name);
}

}  // namespace velmora
