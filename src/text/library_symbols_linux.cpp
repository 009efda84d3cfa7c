/*
 * Maps library loading onto dlopen and dlsym, resolving every symbol as the library opens.
 */
#include <dlfcn.h>

#include "text/library_symbols.h"

namespace velmora {

void* OpenLibrary(const char* name, bool global) {
  return dlopen(name, RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
}

// RTLD_NOLOAD gives null rather than loading a library that is not already present.
void* LoadedLibrary(const char* name) { return dlopen(name, RTLD_NOW | RTLD_NOLOAD); }

void* SymbolOf(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

}  // namespace velmora
