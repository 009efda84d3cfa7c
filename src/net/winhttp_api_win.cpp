/*
 * Binds WinHTTP's functions from a named library into a table kept for the run. Each call to
 * WinHttp picks a test replacement if one is set, or else the process's one winhttp.dll table.
 * QueryHeader asks once for the size, then reads into a buffer of that size.
 */
#include <atomic>
#include <memory>

#include "net/winhttp_api.h"

namespace velmora {

const WinHttpApi* LoadWinHttpApi(const char* name) {
  void* library = OpenLibrary(name);
  if (!library) return nullptr;
  auto api = std::make_unique<WinHttpApi>();
  WinHttpApi& table = *api;
  VELMORA_WINHTTP_FUNCTIONS(VELMORA_BIND_SYMBOL)
  bool bound = true VELMORA_WINHTTP_FUNCTIONS(VELMORA_SYMBOL_FOUND);
  // One missing function makes the whole table unusable, so the library is released.
  if (!bound) {
    FreeLibrary(static_cast<HMODULE>(library));
    return nullptr;
  }
  return api.release();  // kept with its library for the whole run
}

namespace {
std::atomic<const WinHttpApi*> replacement{nullptr};
}  // namespace

const WinHttpApi* WinHttp() {
  if (const WinHttpApi* api = replacement.load()) return api;
  // A failed load stays null for the rest of the run and is not retried.
  static const WinHttpApi* library = LoadWinHttpApi("winhttp.dll");
  return library;
}

void UseWinHttpApi(const WinHttpApi* api) { replacement.store(api); }

// The first call only learns the size.
std::optional<std::wstring> QueryHeader(const WinHttpApi& api, HINTERNET request, DWORD query) {
  DWORD size = 0;
  api.WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                          WINHTTP_NO_HEADER_INDEX);
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  DWORD index = 0;
  if (size == 0 || !api.WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX,
                                            value.data(), &size, &index))
    return std::nullopt;
  value.resize(size / sizeof(wchar_t));
  return value;
}

}  // namespace velmora
