/*
 * Turns the input box's song ID or song-page link into the service's playUrl request, sends it
 * through WebRequest and cuts the direct address out of the answer.
 */
#include "app/link_resolution.h"

#include "app/captions.h"
#include "app/resolution_failure.h"
#include "http/web_request.h"
#include "text/search.h"

namespace velmora {

Text PlayUrlAddress(const Text& serviceHost, const Text& songId) {
  return Text("http://") + serviceHost + Text("/api/v1/www/music/playUrl?mid=") + songId +
         Text("&type=dabai");
}

void ResolveMusicLink(WindowView& view, const Text& serviceHost) {
  Text input = view.InputText();
  if (input.empty()) {
    view.ShowNotice(captions::EmptyInputMessage());
    return;
  }
  const Text detailMarker("play_detail/");
  // Input holding "play_detail/" is cut to what follows it; anything else is taken as the ID
  // itself.
  Text songId = FindText(input, detailMarker) == -1 ? input : TextAfter(input, detailMarker);
  WebRequestInput request;
  request.url = PlayUrlAddress(serviceHost, songId);
  request.method = kHttpGet;
  WebResponse response;
  Text answer = WebRequest(request, response);
  // Empty when either quoted marker is missing from the answer.
  Text address = TextBetween(answer, Text("{\"url\":\""), Text("\"}"));
  view.SetOutputText(address);
  // The box holds only an address; why there is none shows as its hint.
  view.SetOutputPlaceholder(address.empty() ? ResolutionFailure(answer, response.statusText)
                                            : Text());
}

}  // namespace velmora
