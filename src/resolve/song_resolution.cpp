/*
 * Turns the input into the service's playUrl request and sends it with WebRequest. It then
 * searches the raw answer text for the audio address and, when none is found, asks
 * ResolutionFailure for a reason.
 */
#include "resolve/song_resolution.h"

#include "http/web_request.h"
#include "resolve/resolution_failure.h"
#include "sys/off_thread.h"
#include "text/search.h"

namespace velmora {

Text SongIdOf(const Text& input) {
  const Text detailMarker("play_detail/");
  // FindText gives -1 when the marker is absent; an input of "x/play_detail/42" gives "42", and a
  // bare "42" stays as it is.
  return FindText(input, detailMarker) == -1 ? input : TextAfter(input, detailMarker);
}

Text PlayUrlAddress(const Text& serviceHost, const Text& songId) {
  return Text("http://") + serviceHost + Text("/api/v1/www/music/playUrl?mid=") + songId +
         Text("&type=dabai");
}

SongResolution ResolveSong(const Text& input, const Text& serviceHost) {
  WebRequestInput request;
  request.url = PlayUrlAddress(serviceHost, SongIdOf(input));
  request.method = kHttpGet;
  WebResponse response;
  Text answer = WebRequest(request, response);
  SongResolution result;
  // A large answer takes a while to search: off the window's thread, which
  // handles its events meanwhile.
  RunOffThread([&] {
    // A plain text search between the url key and the closing brace, not a JSON parse.
    result.address = TextBetween(answer, Text("{\"url\":\""), Text("\"}"));
    if (result.address.empty()) result.failure = ResolutionFailure(answer, response.failure);
  });
  return result;
}

}  // namespace velmora
