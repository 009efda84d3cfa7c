#include "update/wininet_api.h"

#include <memory>

#include "sys/win32_system_library.h"

namespace velmora {

namespace {

template <typename Function>
bool Bind(HMODULE library, const char* name, Function& function) {
  function = ExportOf<Function>(library, name);
  return function != nullptr;
}

const WinInetApi* LoadWinInetApi() {
  HMODULE module = LoadSystemLibrary(L"wininet.dll");
  if (!module) return nullptr;
  auto api = std::make_unique<WinInetApi>();
  bool bound = Bind(module, "InternetOpenW", api->Open) &&
               Bind(module, "InternetConnectW", api->Connect) &&
               Bind(module, "InternetCrackUrlW", api->CrackUrl) &&
               Bind(module, "InternetCombineUrlW", api->CombineUrl) &&
               Bind(module, "InternetSetOptionW", api->SetOption) &&
               Bind(module, "HttpOpenRequestW", api->OpenRequest) &&
               Bind(module, "HttpSendRequestW", api->SendRequest) &&
               Bind(module, "HttpQueryInfoW", api->QueryInfo) &&
               Bind(module, "InternetQueryDataAvailable", api->QueryDataAvailable) &&
               Bind(module, "InternetReadFile", api->ReadFile) &&
               Bind(module, "InternetCloseHandle", api->CloseHandle);
  if (!bound) {
    FreeLibrary(module);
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
