#include <chrono>
#include <memory>
#include <new>
#include <string_view>

#include "net/body_buffer.h"
#include "net/curl_session.h"
#include "net/curl_transfer.h"
#include "sys/wait_abort.h"

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

// How long curl may sleep in a wait before the abort flag is looked at again.
constexpr int kAbortCheckMs = 100;

struct CurlMultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

CURLcode ResultOf(CURLM* multi, CURL* curl) {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == curl) return message->data.result;
  }
  return CURLE_FAILED_INIT;
}

// curl_easy_perform on the calling thread, with the abort flag looked at
// between waits: once waits are aborted (sys/wait_abort.h) the transfer stops
// within a tenth of a second and gives CURLE_ABORTED_BY_CALLBACK, as a
// progress callback's refusal would.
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

// Filled by the callbacks while curl works through one request.
struct TransferState {
  TransferState(CURL* handle, TransferSink& bodySink, long stallMilliseconds)
      : curl(handle), sink(bodySink), stallLimit(stallMilliseconds) {}
  CURL* curl;
  TransferSink& sink;
  std::chrono::milliseconds stallLimit;
  Clock::time_point lastActivity = Clock::now();
  curl_off_t uploaded = 0;
  Transfer transfer;
  bool inBlock = false;   // between a status line and its empty line
  bool interim = false;   // the block in progress is a 1xx response
  bool begun = false;     // the sink has begun the latest block's body
  bool stalled = false;   // ended by the stall limit
  long requestsSent = 0;  // one per hop whose request went out
  long blocksDone = 0;    // one per hop whose final header block arrived
};

bool IsStatusLine(std::string_view line) { return line.starts_with("HTTP/"); }

// "HTTP/1.1 100 Continue": the digit after the first blank.
bool IsInterimStatus(std::string_view statusLine) {
  std::size_t blank = statusLine.find(' ');
  return blank != std::string_view::npos && blank + 1 < statusLine.size() &&
         statusLine[blank + 1] == '1';
}

size_t OnHeaderLine(char* data, size_t size, size_t count, void* context) {
  auto& state = *static_cast<TransferState*>(context);
  state.lastActivity = Clock::now();
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  Bytes& headers = state.transfer.headers;
  try {
    if (!state.inBlock) {
      if (!IsStatusLine(line)) return size * count;
      // Each hop and each interim response starts a block of its own; only
      // the last one is the answer.
      headers.clear();
      state.inBlock = true;
      state.begun = false;
      state.interim = IsInterimStatus(line);
    }
    headers.append(line);
    headers.append("\r\n");
  } catch (const std::bad_alloc&) {
    return 0;  // curl ends the transfer with a write error
  }
  if (line.empty()) {
    state.inBlock = false;
    if (state.interim) {
      headers.clear();
    } else {
      ++state.blocksDone;
    }
  }
  return size * count;
}

// A sink's refusal makes curl end the transfer with a write error.
size_t OnBodyData(char* data, size_t size, size_t count, void* context) {
  auto& state = *static_cast<TransferState*>(context);
  state.lastActivity = Clock::now();
  if (!state.begun) {
    state.begun = true;
    if (!state.sink.Begin(state.curl, state.transfer.headers)) return 0;
  }
  return state.sink.Write(std::string_view(data, size * count)) ? size * count : 0;
}

int OnRequestReady(void* context, char*, char*, int, int) {
  auto& state = *static_cast<TransferState*>(context);
  ++state.requestsSent;
  state.lastActivity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

// curl calls this at least once a second. A stall counts from the last byte
// that moved, not from the start, so a long but steady transfer never ends
// early. Connecting is bounded by curl's connect time-out instead.
int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  auto& state = *static_cast<TransferState*>(context);
  Clock::time_point now = Clock::now();
  if (uploaded != state.uploaded) {
    state.uploaded = uploaded;
    state.lastActivity = now;
  }
  state.stalled = state.requestsSent > 0 && now - state.lastActivity > state.stallLimit;
  return state.stalled ? 1 : 0;  // non-zero ends the transfer
}

// The body in memory, reserved up to the answer's announced length.
struct MemorySink final : TransferSink {
  bool Begin(CURL* curl, const Bytes&) override {
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    body.Clear();
    body.SetAnnounced(length > 0 ? static_cast<std::size_t>(length) : 0);
    return true;
  }
  bool Write(std::string_view bytes) override {
    try {
      body.Append(bytes);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  BodyBuffer body;  // the final answer's body so far
};

TransferOutcome Outcome(CURLcode code, const TransferState& state) {
  if (code == CURLE_URL_MALFORMAT) return TransferOutcome::kBadAddress;
  if (state.blocksDone > 0) {
    return code == CURLE_OK ? TransferOutcome::kComplete : TransferOutcome::kBodyBroken;
  }
  return state.requestsSent > 0 ? TransferOutcome::kNoAnswer : TransferOutcome::kNotSent;
}

}  // namespace

Transfer RunTransfer(CURL* curl, TransferSink& sink, long stallMilliseconds) {
  TransferState state(curl, sink, stallMilliseconds);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeaderLine);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBodyData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, OnRequestReady);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, &state);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  // A proxy's answer to CONNECT is no hop of the request's own.
  curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  CURLcode code = PerformUntilAborted(curl);
  // A stall ends the transfer as curl's own time-outs do.
  state.transfer.result = state.stalled ? CURLE_OPERATION_TIMEDOUT : code;
  state.transfer.outcome = Outcome(state.transfer.result, state);
  if (state.transfer.result == CURLE_OK && !state.begun) sink.Begin(curl, state.transfer.headers);
  return std::move(state.transfer);
}

Transfer RunTransfer(CURL* curl, long stallMilliseconds) {
  MemorySink sink;
  Transfer transfer = RunTransfer(curl, sink, stallMilliseconds);
  if (!sink.body.Take(transfer.body) && transfer.outcome == TransferOutcome::kComplete)
    transfer.outcome = TransferOutcome::kBodyBroken;
  return transfer;
}

}  // namespace velmora
