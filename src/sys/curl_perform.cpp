#include "sys/curl_perform.h"

#include "sys/curl_handles.h"
#include "sys/off_thread.h"
#include "sys/wait_abort.h"

namespace velmora {

namespace {

// How long curl may sleep in a wait before the abort flag is looked at again.
constexpr int kAbortCheckMs = 100;

CURLcode ResultOf(CURLM* multi, CURL* curl) {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == curl) return message->data.result;
  }
  return CURLE_FAILED_INIT;
}

// curl_easy_perform's loop, with the abort flag looked at between waits.
CURLcode PerformUntilAborted(CURL* curl) {
  CurlMulti multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), curl) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  while (!WaitsAborted()) {
    int running = 0;
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      result = ResultOf(multi.get(), curl);
      break;
    }
    curl_multi_poll(multi.get(), nullptr, 0, kAbortCheckMs, nullptr);
  }
  curl_multi_remove_handle(multi.get(), curl);
  return result;
}

}  // namespace

CURLcode PerformOffThread(CURL* curl) {
  CURLcode result = CURLE_FAILED_INIT;
  RunOffThread([&] { result = PerformUntilAborted(curl); });
  return result;
}

}  // namespace velmora
