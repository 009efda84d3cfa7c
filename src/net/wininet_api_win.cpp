/*
 * Loads wininet.dll and binds its listed functions into a table, once per process through
 * WinInet's static. Any missing function frees the library and leaves null, which every later call
 * keeps getting.
 */
#include <memory>

#include "net/wininet_api.h"

namespace velmora {

namespace {

const WinInetApi* LoadWinInetApi() {
  void* library = OpenLibrary("wininet.dll");
  if (!library) return nullptr;
  auto api = std::make_unique<WinInetApi>();
  WinInetApi& table = *api;
  VELMORA_WININET_FUNCTIONS(VELMORA_BIND_SYMBOL)
  bool bound = true VELMORA_WININET_FUNCTIONS(VELMORA_SYMBOL_FOUND);
  if (!bound) {
    FreeLibrary(static_cast<HMODULE>(library));
    return nullptr;
  }
  return api.release();  // kept with its library for the whole run
}

}  // namespace

const WinInetApi* WinInet() {
  static const WinInetApi* library = LoadWinInetApi();
  return library;
}

}  // namespace velmora
