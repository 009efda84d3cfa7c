#pragma once
// Redirects, followed hop by hop outside curl so that every hop is judged by
// its own scheme, the way the platform's own HTTP client judges it.

#include <curl/curl.h>

#include "http/curl_transfer.h"
#include "http/url_parts.h"
#include "http/web_request.h"
#include "sys/curl_handles.h"

namespace velmora {

// Runs the transfer prepared on curl (which must not follow redirects
// itself) and, unless request.noRedirect, follows up to 10 redirects, each
// as a transfer of its own on the same handle, so that cookies and
// connections carry over. A hop's answer is the result when it is no
// redirect, when its target is neither http nor https, and when it leads
// from https to plain http. More redirects than 10 end as kNoAnswer.
//
// A proxy named for a plain-http address carries the plain-http hops only;
// an https hop goes direct. 303, and 301 or 302 after POST, go on with GET
// and no body. Server credentials and the block's Authorization, Cookie and
// Host lines go only to the scheme, host and port of the request's own address.
// homeLines are the block's lines as SetHeaderLines made them for the first hop.
Transfer RunFollowingRedirects(CURL* curl, const WebRequestInput& request, const UrlParts& origin,
                               const Text& headerBlock, curl_slist* homeLines,
                               long stallMilliseconds);

}  // namespace velmora
