#pragma once
// One libcurl handle with what every transfer of the program shares: web
// addresses only and no signals. Every option set through it is checked.
// libcurl itself is loaded on first use (curl_on_demand_linux.cpp).

#include <curl/curl.h>

#include <memory>

#include "text/text.h"

namespace velmora {

struct CurlEasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

struct CurlSlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHeaderList = std::unique_ptr<curl_slist, CurlSlistDeleter>;

class CurlSession {
 public:
  // Neither the address nor a redirect may reach a local file or a protocol
  // other than http and https; no SIGALRM around name resolution (the
  // program's signals are its own).
  CurlSession();

  // False once the handle could not be made or any option was refused.
  explicit operator bool() const { return ok_; }
  CURL* get() const { return handle_.get(); }

  // Sets one option; a refusal makes the session false for good.
  template <typename Value>
  CurlSession& Set(CURLoption option, Value value) {
    ok_ = ok_ && curl_easy_setopt(handle_.get(), option, value) == CURLE_OK;
    return *this;
  }

  // curl follows at most limit redirects itself, within http and https.
  CurlSession& FollowRedirects(long limit);

 private:
  CurlEasy handle_;
  bool ok_;
};

// Hands over the composed header block line by line, and keeps curl from
// adding Accept, Expect, Content-Type or Proxy-Connection lines of its own.
// lines must outlive the transfer.
bool SetHeaderLines(CURL* curl, const Text& block, CurlHeaderList& lines);

}  // namespace velmora
