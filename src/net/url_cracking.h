#pragma once
// An address cut into what a Windows HTTP client connects to and asks for,
// the same for every request, page read and download.

#include <optional>
#include <string>

namespace velmora {

struct CrackedUrl {
  bool secure = false;  // https
  std::wstring host;
  unsigned short port = 0;
  // Path, query and fragment as written; "/" when there is no path, and the
  // query goes with it.
  std::wstring object;
};

// http and https addresses only, cracked by WinHTTP (winhttp_api.h), with a
// host and port that a transport can be handed (url_parts.h's
// IsUsableEndpoint); nothing otherwise.
std::optional<CrackedUrl> CrackWebAddress(const std::wstring& address);

}  // namespace velmora
