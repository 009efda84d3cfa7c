#include "http/winhttp_api.h"

#include <atomic>
#include <memory>

namespace velmora {

namespace {

template <typename Function>
bool Bind(HMODULE library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  return function != nullptr;
}

}  // namespace

const WinHttpApi* LoadWinHttpApi(const wchar_t* library) {
  HMODULE module = LoadLibraryW(library);
  if (!module) return nullptr;
  auto api = std::make_unique<WinHttpApi>();
  bool bound = Bind(module, "WinHttpCheckPlatform", api->CheckPlatform) &&
               Bind(module, "WinHttpCrackUrl", api->CrackUrl) &&
               Bind(module, "WinHttpOpen", api->Open) &&
               Bind(module, "WinHttpSetTimeouts", api->SetTimeouts) &&
               Bind(module, "WinHttpConnect", api->Connect) &&
               Bind(module, "WinHttpOpenRequest", api->OpenRequest) &&
               Bind(module, "WinHttpSetCredentials", api->SetCredentials) &&
               Bind(module, "WinHttpSetOption", api->SetOption) &&
               Bind(module, "WinHttpAddRequestHeaders", api->AddRequestHeaders) &&
               Bind(module, "WinHttpSendRequest", api->SendRequest) &&
               Bind(module, "WinHttpReceiveResponse", api->ReceiveResponse) &&
               Bind(module, "WinHttpQueryDataAvailable", api->QueryDataAvailable) &&
               Bind(module, "WinHttpReadData", api->ReadData) &&
               Bind(module, "WinHttpQueryHeaders", api->QueryHeaders) &&
               Bind(module, "WinHttpCloseHandle", api->CloseHandle);
  if (!bound) {
    FreeLibrary(module);
    return nullptr;
  }
  return api.release();  // kept with its library for the whole run
}

namespace {
std::atomic<const WinHttpApi*> replacement{nullptr};
}  // namespace

const WinHttpApi* WinHttp() {
  if (const WinHttpApi* api = replacement.load()) return api;
  static const WinHttpApi* library = LoadWinHttpApi(L"winhttp.dll");
  return library;
}

void UseWinHttpApi(const WinHttpApi* api) { replacement.store(api); }

}  // namespace velmora
