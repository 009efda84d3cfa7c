#pragma once
// curl_easy_perform for the window's thread: the transfer runs off it, and
// closing the window ends it.

#include <curl/curl.h>

namespace velmora {

// Performs the prepared handle on a worker thread while the calling thread
// keeps processing its window events (off_thread.h); the handle and whatever its
// callbacks write are the caller's again on return. Once waits are aborted
// (wait_abort.h) the transfer stops within a tenth of a second and gives
// CURLE_ABORTED_BY_CALLBACK, as a progress callback's refusal would.
CURLcode PerformOffThread(CURL* curl);

}  // namespace velmora
