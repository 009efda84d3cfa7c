#include <atomic>
#include <memory>

#include "net/winhttp_api.h"
#include "text/library_symbols.h"

namespace velmora {

const WinHttpApi* LoadWinHttpApi(const char* library) {
  void* module = OpenLibrary(library);
  if (!module) return nullptr;
  auto api = std::make_unique<WinHttpApi>();
  bool bound = BindSymbol(module, "WinHttpCheckPlatform", api->CheckPlatform) &&
               BindSymbol(module, "WinHttpCrackUrl", api->CrackUrl) &&
               BindSymbol(module, "WinHttpOpen", api->Open) &&
               BindSymbol(module, "WinHttpSetTimeouts", api->SetTimeouts) &&
               BindSymbol(module, "WinHttpConnect", api->Connect) &&
               BindSymbol(module, "WinHttpOpenRequest", api->OpenRequest) &&
               BindSymbol(module, "WinHttpSetCredentials", api->SetCredentials) &&
               BindSymbol(module, "WinHttpSetOption", api->SetOption) &&
               BindSymbol(module, "WinHttpAddRequestHeaders", api->AddRequestHeaders) &&
               BindSymbol(module, "WinHttpSendRequest", api->SendRequest) &&
               BindSymbol(module, "WinHttpReceiveResponse", api->ReceiveResponse) &&
               BindSymbol(module, "WinHttpQueryDataAvailable", api->QueryDataAvailable) &&
               BindSymbol(module, "WinHttpReadData", api->ReadData) &&
               BindSymbol(module, "WinHttpQueryHeaders", api->QueryHeaders) &&
               BindSymbol(module, "WinHttpCloseHandle", api->CloseHandle);
  if (!bound) {
    FreeLibrary(static_cast<HMODULE>(module));
    return nullptr;
  }
  return api.release();  // kept with its library for the whole run
}

namespace {
std::atomic<const WinHttpApi*> replacement{nullptr};
}  // namespace

const WinHttpApi* WinHttp() {
  if (const WinHttpApi* api = replacement.load()) return api;
  static const WinHttpApi* library = LoadWinHttpApi("winhttp.dll");
  return library;
}

void UseWinHttpApi(const WinHttpApi* api) { replacement.store(api); }

// The first call only learns the size.
std::optional<std::wstring> QueryHeader(const WinHttpApi& api, HINTERNET request, DWORD query) {
  DWORD size = 0;
  api.QueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                   WINHTTP_NO_HEADER_INDEX);
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  DWORD index = 0;
  if (size == 0 ||
      !api.QueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size, &index))
    return std::nullopt;
  value.resize(size / sizeof(wchar_t));
  return value;
}

}  // namespace velmora
