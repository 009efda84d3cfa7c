/*
 * Loads wininet's entry points once, on the first call to WinInet, into a table that every later
 * call shares. The result is nullptr when the library or any of the eleven entries cannot be
 * found.
 */
#include "update/wininet_api.h"

#include <memory>

#include "sys/win32_system_library.h"

namespace velmora {

namespace {

const WinInetApi* LoadWinInetApi() {
  HMODULE module = LoadSystemLibrary(L"wininet.dll");
  if (!module) return nullptr;
  auto api = std::make_unique<WinInetApi>();
  // The && chain stops at the first entry that is not found, so a partly filled table is never
  // handed out.
  bool bound = BindExport(module, "InternetOpenW", api->Open) &&
               BindExport(module, "InternetConnectW", api->Connect) &&
               BindExport(module, "InternetCrackUrlW", api->CrackUrl) &&
               BindExport(module, "InternetCombineUrlW", api->CombineUrl) &&
               BindExport(module, "InternetSetOptionW", api->SetOption) &&
               BindExport(module, "HttpOpenRequestW", api->OpenRequest) &&
               BindExport(module, "HttpSendRequestW", api->SendRequest) &&
               BindExport(module, "HttpQueryInfoW", api->QueryInfo) &&
               BindExport(module, "InternetQueryDataAvailable", api->QueryDataAvailable) &&
               BindExport(module, "InternetReadFile", api->ReadFile) &&
               BindExport(module, "InternetCloseHandle", api->CloseHandle);
  if (!bound) {
    // Without a complete table nothing uses the library, so it is released again.
    FreeLibrary(module);
    return nullptr;
  }
  return api.release();  // kept with its library for the whole run
}

}  // namespace

const WinInetApi* WinInet() {
  // The static is set only once, even when it is set to nullptr, so a failed load is not retried
  // on later calls.
  static const WinInetApi* library = LoadWinInetApi();
  return library;
}

}  // namespace velmora
