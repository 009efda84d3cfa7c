#pragma once
// One libcurl handle with what every transfer of the program shares: web
// addresses only and no signals. Every option set through it is checked.

#include <curl/curl.h>

#include "sys/curl_handles.h"

namespace velmora {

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
  // A transfer fails once it moves less than a byte a second for seconds.
  CurlSession& FailStallsAfter(long seconds);

 private:
  CurlEasy handle_;
  bool ok_;
};

}  // namespace velmora
