// The walk over a response's header block, for any block a server could
// send. Neither the cookies it collects nor the redirect target carries a
// line break: they go into later requests' header lines. Pending events run
// once per line.

#include "fuzz/fuzz_input.h"
#include "http/response_cookies.h"
#include "sys/event_loop.h"
#include "text/text_ops.h"

using namespace velmora;
using namespace velmora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  Text sendCookies(input.Field());
  bool mergeCookies = input.Flag();
  Text headers(input.Rest());

  int eventRuns = 0;
  InstallEventLoop({[&] { ++eventRuns; }, {}, {}});
  Text receivedCookies, redirectLocation;
  ProcessResponseHeaders(headers, sendCookies, mergeCookies, receivedCookies, redirectLocation);
  InstallEventLoop({});

  FUZZ_CHECK(!HasLineBreak(redirectLocation.view()));
  if (!HasLineBreak(sendCookies.view())) FUZZ_CHECK(!HasLineBreak(receivedCookies.view()));
  FUZZ_CHECK(eventRuns >= static_cast<int>(SplitText(headers, Text("\r\n")).size()));
  FUZZ_CHECK(eventRuns <= headers.size() + 1);
  return 0;
}
