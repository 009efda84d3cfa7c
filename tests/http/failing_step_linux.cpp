/*
 * Makes a chosen request step fail on Linux by giving libcurl input it refuses or by having the
 * server send an answer that breaks off. FailingStep keeps only the step. reaches() says which
 * steps have such a path. Answer() builds the server's handler, and Request() is meant to be
 * called with that server's URL.
 */
#include <gtest/gtest.h>

#include <string>

#include "failing_step.h"

namespace velmora::test {

namespace {

// Past the 8,000,000 bytes that libcurl takes for a string option.
Text Oversized() { return Text(std::string(8'000'001, 'a')); }

}  // namespace

FailingStep::FailingStep(Step step) : step_(step) {}
FailingStep::~FailingStep() = default;

bool FailingStep::reaches() const {
  switch (step_) {
    case Step::kCrackUrl:
    case Step::kOpenSession:
    case Step::kOpenRequest:
    case Step::kCredentials:
    case Step::kSend:
    case Step::kReceive:
    case Step::kReadData:
      return true;
    default:
      return false;
  }
}

LoopbackServer::Handler FailingStep::Answer() const {
  // For kReceive the handler sends nothing, so the request can only end when its 5-second timeout
  // runs out.
  if (step_ == Step::kReceive) return [](const HttpRequest&, Connection&) {};
  if (step_ == Step::kReadData)
    return [](const HttpRequest&, Connection& c) {
      // Content-Length promises 10 body bytes, but only the 4 of "part" are sent, so reading the
      // body cannot complete.
      c.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\npart");
    };
  return LoopbackServer::Reply("ok");
}

WebRequestInput FailingStep::Request(const std::string& serverUrl) const {
  WebRequestInput request{.url = Text(serverUrl), .timeoutSeconds = 5};
  switch (step_) {
    case Step::kCrackUrl:
      request.url = Text("http://bad host/");
      break;
    case Step::kOpenSession:
      request.proxy = Oversized();
      break;
    case Step::kOpenRequest:
      // The oversized text goes on the end of a valid URL, so the URL is parsed before the request
      // is set up.
      request.url = Text(serverUrl) + Oversized();
      break;
    case Step::kCredentials:
      request.userName = Oversized();
      request.password = Text("p");
      break;
    case Step::kSend:
      // Aims the request at RefusedUrl() instead of the server.
      request.url = Text(RefusedUrl());
      break;
    // kReceive and kReadData get the plain request here, because their failure comes from
    // Answer().
    default:
      break;
  }
  return request;
}

void FailingStep::ExpectCleanedUp() const {}  // the easy handle's holder frees it on every path

}  // namespace velmora::test
