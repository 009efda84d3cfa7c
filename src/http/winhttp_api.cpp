/*
 * Loads winhttp.dll at run time and binds its entry points into a WinHttpApi table. WinHttp()
 * hands out a table installed through UseWinHttpApi when there is one, and otherwise the library's
 * table, loaded on its first call; null means the library or an export is missing.
 */
#include "http/winhttp_api.h"

#include <atomic>
#include <memory>

#include "sys/win32_system_library.h"

namespace velmora {

const WinHttpApi* LoadWinHttpApi(const wchar_t* library) {
  HMODULE module = LoadLibraryW(library);
  if (!module) return nullptr;
  auto api = std::make_unique<WinHttpApi>();
  // The && chain stops at the first export that cannot be bound, so a table is returned with every
  // entry point or not at all.
  bool bound = BindExport(module, "WinHttpCheckPlatform", api->CheckPlatform) &&
               BindExport(module, "WinHttpCrackUrl", api->CrackUrl) &&
               BindExport(module, "WinHttpOpen", api->Open) &&
               BindExport(module, "WinHttpSetTimeouts", api->SetTimeouts) &&
               BindExport(module, "WinHttpConnect", api->Connect) &&
               BindExport(module, "WinHttpOpenRequest", api->OpenRequest) &&
               BindExport(module, "WinHttpSetCredentials", api->SetCredentials) &&
               BindExport(module, "WinHttpSetOption", api->SetOption) &&
               BindExport(module, "WinHttpAddRequestHeaders", api->AddRequestHeaders) &&
               BindExport(module, "WinHttpSendRequest", api->SendRequest) &&
               BindExport(module, "WinHttpReceiveResponse", api->ReceiveResponse) &&
               BindExport(module, "WinHttpQueryDataAvailable", api->QueryDataAvailable) &&
               BindExport(module, "WinHttpReadData", api->ReadData) &&
               BindExport(module, "WinHttpQueryHeaders", api->QueryHeaders) &&
               BindExport(module, "WinHttpCloseHandle", api->CloseHandle);
  if (!bound) {
    FreeLibrary(module);
    return nullptr;
  }
  return api.release();  // kept with its library for the whole run
}

namespace {
// Looked at before the library on every call, so a table installed at any time takes over from the
// next call.
std::atomic<const WinHttpApi*> replacement{nullptr};
}  // namespace

const WinHttpApi* WinHttp() {
  if (const WinHttpApi* api = replacement.load()) return api;
  // Initialised once on first call; a failed load stays null for the rest of the run and is not
  // tried again.
  static const WinHttpApi* library = LoadWinHttpApi(L"winhttp.dll");
  return library;
}

// Storing null makes WinHttp() fall back to the loaded library again.
void UseWinHttpApi(const WinHttpApi* api) { replacement.store(api); }

}  // namespace velmora
