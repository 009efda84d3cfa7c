#include <memory>

#include "net/wininet_api.h"
#include "text/library_symbols.h"

namespace velmora {

namespace {

const WinInetApi* LoadWinInetApi() {
  void* module = OpenLibrary("wininet.dll");
  if (!module) return nullptr;
  auto api = std::make_unique<WinInetApi>();
  bool bound = BindSymbol(module, "InternetOpenW", api->Open) &&
               BindSymbol(module, "InternetConnectW", api->Connect) &&
               BindSymbol(module, "InternetCombineUrlW", api->CombineUrl) &&
               BindSymbol(module, "InternetSetOptionW", api->SetOption) &&
               BindSymbol(module, "HttpOpenRequestW", api->OpenRequest) &&
               BindSymbol(module, "HttpSendRequestW", api->SendRequest) &&
               BindSymbol(module, "HttpQueryInfoW", api->QueryInfo) &&
               BindSymbol(module, "InternetQueryDataAvailable", api->QueryDataAvailable) &&
               BindSymbol(module, "InternetReadFile", api->ReadFile) &&
               BindSymbol(module, "InternetCloseHandle", api->CloseHandle);
  if (!bound) {
    FreeLibrary(static_cast<HMODULE>(module));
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
