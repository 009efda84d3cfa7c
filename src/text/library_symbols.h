#pragma once
// Libraries loaded on first use (ICU here, libcurl and GStreamer above):
// their functions are bound by name from the handle dlopen gave.

#include <dlfcn.h>

namespace velmora {

// Sets function to the library's symbol of that name; null when either the
// library or the name is missing.
template <typename Function>
void BindSymbol(void* library, const char* name, Function& function) {
  function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

}  // namespace velmora
