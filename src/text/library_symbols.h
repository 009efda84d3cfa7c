#pragma once
// Libraries that only some actions need are loaded on the first of them
// rather than at start-up (ICU, libcurl, GStreamer; WinHTTP, WinINet, winmm,
// shell32), and their functions bound by name. A library once opened stays
// for the whole run.

namespace velmora {

// Opens the named library: on Linux its soname ("libcurl.so.4"), its symbols
// global when its plug-ins look for them there; on Windows a system
// library's file name ("wininet.dll"), taken from the system folder only.
// Null when it cannot be loaded.
void* OpenLibrary(const char* name, bool global = false);

// A library the process has loaded already (user32.dll), or null.
void* LoadedLibrary(const char* name);

// The library's function of that name; null when either is missing.
void* SymbolOf(void* library, const char* name);

// Sets function to the library's function of that name; false when it is
// missing.
template <typename Function>
bool BindSymbol(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(SymbolOf(library, name));
  return function != nullptr;
}

template <typename Function>
Function SymbolOf(void* library, const char* name) {
  return reinterpret_cast<Function>(SymbolOf(library, name));
}

}  // namespace velmora

// A table of a library's functions, one slot per function, named as the
// function. With LIST(F) naming each function as F(name):
//   struct Table { LIST(VELMORA_SYMBOL_SLOT) };
//   LIST(VELMORA_BIND_SYMBOL)  // with `library` and `table` in scope
//   bool complete = true LIST(VELMORA_SYMBOL_FOUND);
// Names the headers rename (ICU's versioned ones) are bound as renamed.
#define VELMORA_SYMBOL_TEXT(name) #name
#define VELMORA_SYMBOL_NAME(name) VELMORA_SYMBOL_TEXT(name)
#define VELMORA_SYMBOL_SLOT(name) decltype(&::name) name = nullptr;
#define VELMORA_BIND_SYMBOL(name) \
  ::velmora::BindSymbol(library, VELMORA_SYMBOL_NAME(name), table.name);
#define VELMORA_SYMBOL_FOUND(name) &&table.name
