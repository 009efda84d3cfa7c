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

// The libcurl functions the program calls.
// clang-format off
#define VELMORA_CURL_FUNCTIONS(F) \
  F(curl_easy_init) \
  F(curl_easy_setopt) \
  F(curl_easy_perform) \
  F(curl_easy_getinfo) \
  F(curl_easy_cleanup) \
  F(curl_easy_strerror) \
  F(curl_slist_append) \
  F(curl_slist_free_all) \
  F(curl_multi_init) \
  F(curl_multi_add_handle) \
  F(curl_multi_remove_handle) \
  F(curl_multi_perform) \
  F(curl_multi_poll) \
  F(curl_multi_info_read) \
  F(curl_multi_cleanup)
// clang-format on

struct CurlEntryPoints {
  VELMORA_CURL_FUNCTIONS(VELMORA_SYMBOL_SLOT)
};

// Loaded once, kept for the rest of the run; all null when unavailable.
const CurlEntryPoints& Curl() {
  static const CurlEntryPoints entryPoints = [] {
    CurlEntryPoints table;
    void* library = velmora::OpenLibrary("libcurl.so.4");
    VELMORA_CURL_FUNCTIONS(VELMORA_BIND_SYMBOL)
    return table;
  }();
  return entryPoints;
}

}  // namespace

extern "C" {

CURL* curl_easy_init() { return Curl().curl_easy_init ? Curl().curl_easy_init() : nullptr; }

// The value's type follows from the option's number, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  if (!Curl().curl_easy_setopt) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = Curl().curl_easy_setopt(curl, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = Curl().curl_easy_setopt(curl, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    result = Curl().curl_easy_setopt(curl, option, va_arg(args, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = Curl().curl_easy_setopt(curl, option, va_arg(args, curl_off_t));
  } else {
    result = Curl().curl_easy_setopt(curl, option, va_arg(args, void*));
  }
  va_end(args);
  return result;
}

CURLcode curl_easy_perform(CURL* curl) {
  return Curl().curl_easy_perform ? Curl().curl_easy_perform(curl) : CURLE_FAILED_INIT;
}

// Every piece of information is returned through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  if (!Curl().curl_easy_getinfo) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  CURLcode result = Curl().curl_easy_getinfo(curl, info, va_arg(args, void*));
  va_end(args);
  return result;
}

void curl_easy_cleanup(CURL* curl) {
  if (Curl().curl_easy_cleanup) Curl().curl_easy_cleanup(curl);
}

const char* curl_easy_strerror(CURLcode code) {
  return Curl().curl_easy_strerror ? Curl().curl_easy_strerror(code) : "libcurl cannot be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  return Curl().curl_slist_append ? Curl().curl_slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (Curl().curl_slist_free_all) Curl().curl_slist_free_all(list);
}

CURLM* curl_multi_init() { return Curl().curl_multi_init ? Curl().curl_multi_init() : nullptr; }

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
  return Curl().curl_multi_add_handle ? Curl().curl_multi_add_handle(multi, curl)
                                      : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
  return Curl().curl_multi_remove_handle ? Curl().curl_multi_remove_handle(multi, curl)
                                         : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return Curl().curl_multi_perform ? Curl().curl_multi_perform(multi, running)
                                   : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs,
                          int* ready) {
  return Curl().curl_multi_poll ? Curl().curl_multi_poll(multi, extra, count, timeoutMs, ready)
                                : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  return Curl().curl_multi_info_read ? Curl().curl_multi_info_read(multi, left) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  return Curl().curl_multi_cleanup ? Curl().curl_multi_cleanup(multi) : CURLM_INTERNAL_ERROR;
}

}  // extern "C"
