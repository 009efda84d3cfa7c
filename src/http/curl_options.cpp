#include "http/curl_options.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "http/ascii_case.h"
#include "http/header_lines.h"
#include "http/request_verb.h"
#include "text/charset.h"

namespace velmora {

namespace {

bool AllOk(std::initializer_list<CURLcode> codes) {
  return std::ranges::all_of(codes, [](CURLcode code) { return code == CURLE_OK; });
}

bool Append(CurlHeaderList& lines, const std::string& line) {
  curl_slist* head = curl_slist_append(lines.get(), line.c_str());
  if (!head) return false;
  (void)lines.release();  // head is the same list, grown by one
  lines.reset(head);
  return true;
}

}  // namespace

bool SetSession(CURL* curl, const Text& proxy) {
  return AllOk({
      curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}),
      // "" rather than unset: an unset proxy would be taken from http_proxy
      // and the like, and NO_PROXY would still exempt hosts from a named one.
      curl_easy_setopt(curl, CURLOPT_PROXY, TextToUtf8(proxy).c_str()),
      curl_easy_setopt(curl, CURLOPT_NOPROXY, ""),
      // The path goes out as the caller wrote it, "/../" included.
      curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L),
      // Measured: a 200 MB body arrives in about half the time with 512 kB
      // reads than with the default 16 kB. libcurl's largest, 10 MiB, is no
      // faster on loopback and adds its 10 MiB to every large answer's peak.
      curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 512L * 1024),
  });
}

bool SetConnectTimeout(CURL* curl, long milliseconds) {
  return curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds) == CURLE_OK;
}

bool SendsBody(int method, const Bytes& body) {
  if (method == kHttpHead) return false;
  return !body.empty() || method == kHttpPost || method == kHttpPut;
}

bool SetTarget(CURL* curl, const std::string& url, int method, bool sendsBody) {
  if (curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) != CURLE_OK) return false;
  const Text& verb = RequestVerb(method);
  // HEAD through CUSTOMREQUEST would make curl wait for a body.
  if (verb == Text("HEAD")) return curl_easy_setopt(curl, CURLOPT_NOBODY, 1L) == CURLE_OK;
  // Plain GET and POST stay curl's own methods rather than custom verbs.
  if (verb == Text("POST")) return curl_easy_setopt(curl, CURLOPT_POST, 1L) == CURLE_OK;
  if (verb == Text("GET") && !sendsBody) return true;
  return curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str()) == CURLE_OK;
}

bool SetCredentials(CURL* curl, const WebRequestInput& request) {
  bool ok = true;
  // Names and passwords go out as their code page 936 bytes.
  if (!request.userName.empty() && !request.password.empty()) {
    ok = AllOk({
        curl_easy_setopt(curl, CURLOPT_USERNAME, request.userName.c_str()),
        curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str()),
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC),
    });
  }
  if (ok && !request.proxyUserName.empty() && !request.proxyPassword.empty()) {
    ok = AllOk({
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, request.proxyUserName.c_str()),
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, request.proxyPassword.c_str()),
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_BASIC),
    });
  }
  return ok;
}

bool IgnoreCertificateErrors(CURL* curl) {
  return AllOk({
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L),
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L),
  });
}

bool SetCookieEngine(CURL* curl, bool on) {
  // An empty file name starts the in-memory engine without reading a file.
  return !on || curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "") == CURLE_OK;
}

bool SetRedirects(CURL* curl) {
  return curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
}

bool SetHeaderLines(CURL* curl, const Text& block, CurlHeaderList& lines) {
  static constexpr std::array<std::string_view, 4> kTransportHeaders = {
      "Accept", "Expect", "Content-Type", "Proxy-Connection"};
  std::array<bool, kTransportHeaders.size()> given{};

  for (const Text& headerLine : HeaderLines(block)) {
    std::string line = headerLine.bytes();
    std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      for (std::size_t i = 0; i < kTransportHeaders.size(); ++i)
        given[i] = given[i] || EqualIgnoringCase(line.substr(0, colon), kTransportHeaders[i]);
      // curl drops "Name:" with a blank value; "Name;" is its way to send one.
      if (line.find_first_not_of(' ', colon + 1) == std::string::npos) {
        line.resize(colon);
        line += ';';
      }
    }
    if (!Append(lines, line)) return false;
  }
  for (std::size_t i = 0; i < kTransportHeaders.size(); ++i) {
    if (!given[i] && !Append(lines, std::string(kTransportHeaders[i]) + ":")) return false;
  }
  return curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines.get()) == CURLE_OK;
}

bool SetBody(CURL* curl, const Bytes& body) {
  return AllOk({
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data()),
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())),
  });
}

}  // namespace velmora
