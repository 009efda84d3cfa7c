#include <string_view>

#include "net/url_cracking.h"
#include "net/url_parts.h"
#include "net/winhttp_api.h"
#include "text/wide_text.h"

namespace velmora {

std::optional<CrackedUrl> CrackWebAddress(const std::wstring& address) {
  const WinHttpApi* api = WinHttp();
  // Pointers into the address rather than buffers of our own: with a path
  // buffer but none for the extra info, Wine moves the query into the extra
  // info and loses it.
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!api || address.empty() || !api->WinHttpCrackUrl(address.c_str(), 0, 0, &parts))
    return std::nullopt;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
    return std::nullopt;

  std::wstring_view host(parts.lpszHostName, parts.lpszHostName ? parts.dwHostNameLength : 0);
  // Wine leaves the query of an address without a path in the host part.
  host = host.substr(0, host.find_first_of(L"?#"));
  if (!IsUsableEndpoint(WideToText(host), parts.nPort)) return std::nullopt;
  CrackedUrl cracked{.secure = parts.nScheme == INTERNET_SCHEME_HTTPS,
                     .host = std::wstring(host),
                     .port = parts.nPort,
                     .object = L"/"};
  if (parts.lpszUrlPath && parts.dwUrlPathLength >= 1) {
    cracked.object.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo) cracked.object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  }
  return cracked;
}

}  // namespace velmora
