#pragma once
// Makes one step of a request fail on the platform's own transport. On
// Windows a stand-in WinHTTP table fails that step and passes every other
// call to winhttp.dll, recording the handles; on Linux an input that libcurl
// refuses or an answer that breaks off fails it, where libcurl has such a step.

#include <string>

#include "http/web_request.h"
#include "loopback_server.h"

namespace velmora::test {

enum class Step {
  kPlatform,
  kCrackUrl,
  kOpenSession,
  kSessionTimeouts,
  kConnect,
  kOpenRequest,
  kAnswerTimeout,
  kCredentials,
  kCertificates,
  kCookies,
  kRedirects,
  kHeaders,
  kSend,
  kReceive,
  kQueryData,
  kReadData,
};

class FailingStep {
 public:
  // Requests made while this lives fail at step, when reaches().
  explicit FailingStep(Step step);
  ~FailingStep();
  FailingStep(const FailingStep&) = delete;
  FailingStep& operator=(const FailingStep&) = delete;

  // Whether this platform's transport has the step and a way to fail it.
  bool reaches() const;
  // How the server answers.
  LoopbackServer::Handler Answer() const;
  // A request to the server that passes every step but the failing one.
  WebRequestInput Request(const std::string& serverUrl) const;
  // Whatever the platform can see of the clean-up is as it should be: on
  // Windows every handle opened was closed once, the newest first.
  void ExpectCleanedUp() const;

 private:
  Step step_;
};

}  // namespace velmora::test
