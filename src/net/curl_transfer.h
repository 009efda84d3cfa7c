#pragma once
// Runs a prepared curl handle, keeps the final response's raw header block
// and hands its body, as it arrives, to a sink: the request engine keeps it
// in memory, a download writes it to a file, the page read to the page.

#include <curl/curl.h>

#include <string_view>

#include "text/text.h"

namespace velmora {

enum class TransferOutcome {
  kComplete,
  kBadAddress,  // curl could not parse the address
  kNotSent,     // no connection, or the request could not go out
  kNoAnswer,    // sent, but no complete response header block came back
  kBodyBroken,  // the header block came, the body broke off (bytes so far are kept)
};

// Takes the body of the answer that a transfer ends with.
class TransferSink {
 public:
  // That answer's body comes next: curl's information (status, announced
  // length) is the answer's, and headers is its block. Called before the
  // first byte, or once the transfer has ended cleanly without one; again
  // should a later answer replace it. False ends the transfer.
  virtual bool Begin(CURL*, const Bytes& /*headers*/) { return true; }
  // The body's next bytes; false ends the transfer.
  virtual bool Write(std::string_view bytes) = 0;

 protected:
  ~TransferSink() = default;
};

struct Transfer {
  TransferOutcome outcome = TransferOutcome::kNotSent;
  CURLcode result = CURLE_OK;  // curl's own, for its failure text
  // The final response's status line and header lines, each ending in CRLF,
  // and the empty line; interim (1xx) responses and redirect hops are left out.
  Bytes headers;
  Bytes body;  // kept by the RunTransfer without a sink
};

// Installs its own header, body and progress callbacks on curl and performs
// it on the calling thread, the body going to sink. Once waits are aborted
// (sys/wait_abort.h) it ends within a tenth of a second with
// CURLE_ABORTED_BY_CALLBACK.
// Once a request has gone out, the transfer ends when no byte has moved in
// either direction for stallMilliseconds, with CURLE_OPERATION_TIMEDOUT.
Transfer RunTransfer(CURL* curl, TransferSink& sink, long stallMilliseconds);

// The same with the body kept in transfer.body, in a BodyBuffer that is told
// the announced length; running out of memory breaks the body off.
Transfer RunTransfer(CURL* curl, long stallMilliseconds);

}  // namespace velmora
