// libcurl is loaded on the first request, not when the program starts: its
// tree of TLS, Kerberos and LDAP libraries would otherwise add a third to the
// time the empty window takes to appear. The functions below stand in for
// the few libcurl entry points the program calls and forward to the real
// ones. Where libcurl cannot be loaded, every request fails the way a
// refused handle does.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "text/library_symbols.h"

namespace {

using velmora::BindSymbol;

struct CurlEntryPoints {
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
};

// Loaded once, kept for the rest of the run; all null when unavailable.
const CurlEntryPoints& Curl() {
  static const CurlEntryPoints entryPoints = [] {
    CurlEntryPoints e;
    void* library = velmora::OpenLibrary("libcurl.so.4");
    if (!library) return e;
    BindSymbol(library, "curl_easy_init", e.easyInit);
    BindSymbol(library, "curl_easy_setopt", e.easySetopt);
    BindSymbol(library, "curl_easy_perform", e.easyPerform);
    BindSymbol(library, "curl_easy_getinfo", e.easyGetinfo);
    BindSymbol(library, "curl_easy_cleanup", e.easyCleanup);
    BindSymbol(library, "curl_easy_strerror", e.easyStrerror);
    BindSymbol(library, "curl_slist_append", e.slistAppend);
    BindSymbol(library, "curl_slist_free_all", e.slistFreeAll);
    BindSymbol(library, "curl_multi_init", e.multiInit);
    BindSymbol(library, "curl_multi_add_handle", e.multiAddHandle);
    BindSymbol(library, "curl_multi_remove_handle", e.multiRemoveHandle);
    BindSymbol(library, "curl_multi_perform", e.multiPerform);
    BindSymbol(library, "curl_multi_poll", e.multiPoll);
    BindSymbol(library, "curl_multi_info_read", e.multiInfoRead);
    BindSymbol(library, "curl_multi_cleanup", e.multiCleanup);
    return e;
  }();
  return entryPoints;
}

}  // namespace

extern "C" {

CURL* curl_easy_init() { return Curl().easyInit ? Curl().easyInit() : nullptr; }

// The value's type follows from the option's number, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  if (!Curl().easySetopt) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = Curl().easySetopt(curl, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = Curl().easySetopt(curl, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    result = Curl().easySetopt(curl, option, va_arg(args, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = Curl().easySetopt(curl, option, va_arg(args, curl_off_t));
  } else {
    result = Curl().easySetopt(curl, option, va_arg(args, void*));
  }
  va_end(args);
  return result;
}

CURLcode curl_easy_perform(CURL* curl) {
  return Curl().easyPerform ? Curl().easyPerform(curl) : CURLE_FAILED_INIT;
}

// Every piece of information is returned through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  if (!Curl().easyGetinfo) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  CURLcode result = Curl().easyGetinfo(curl, info, va_arg(args, void*));
  va_end(args);
  return result;
}

void curl_easy_cleanup(CURL* curl) {
  if (Curl().easyCleanup) Curl().easyCleanup(curl);
}

const char* curl_easy_strerror(CURLcode code) {
  return Curl().easyStrerror ? Curl().easyStrerror(code) : "libcurl cannot be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  return Curl().slistAppend ? Curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (Curl().slistFreeAll) Curl().slistFreeAll(list);
}

CURLM* curl_multi_init() { return Curl().multiInit ? Curl().multiInit() : nullptr; }

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
  return Curl().multiAddHandle ? Curl().multiAddHandle(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
  return Curl().multiRemoveHandle ? Curl().multiRemoveHandle(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return Curl().multiPerform ? Curl().multiPerform(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs,
                          int* ready) {
  return Curl().multiPoll ? Curl().multiPoll(multi, extra, count, timeoutMs, ready)
                          : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  return Curl().multiInfoRead ? Curl().multiInfoRead(multi, left) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  return Curl().multiCleanup ? Curl().multiCleanup(multi) : CURLM_INTERNAL_ERROR;
}

}  // extern "C"
