/*
 * Makes a chosen WinHTTP step fail by installing the kStandIn function table with UseWinHttpApi.
 * Each entry asks Fails() about its own step, and on a match returns failure without calling the
 * library; otherwise it forwards to the table saved from WinHttp(). Open, Connect and OpenRequest
 * record every non-null handle they return, and CloseHandle records every handle it is given.
 * These records live in the static from Shared(), because plain function pointers cannot capture.
 * The constructor resets that state before installing the table, so only one FailingStep should be
 * alive at a time. ExpectCleanedUp compares the two records afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "failing_step.h"
#include "net/winhttp_api.h"

namespace velmora::test {

namespace {

// What the stand-in table shares with its functions, which cannot capture.
struct StandIn {
  // The table that calls are forwarded to, set from WinHttp(); reaches() is true only when it is
  // non-null.
  const WinHttpApi* library = nullptr;
  // Starts as the first enumerator, but the constructor sets it before the table is installed.
  Step failing{};
  // Guards the two handle lists below.
  std::mutex mutex;
  // Handles in the order they were returned.
  std::vector<HINTERNET> opened;
  // Every handle passed to CloseHandle in call order, including any the open functions did not
  // record.
  std::vector<HINTERNET> closed;
};

// A function-local static, made on first use and shared by every FailingStep and every table
// function.
StandIn& Shared() {
  static StandIn standIn;
  return standIn;
}

// Sets ERROR_WINHTTP_INTERNAL_ERROR so the caller reads a WinHTTP error code from GetLastError.
bool Fails(Step step) {
  if (Shared().failing != step) return false;
  SetLastError(ERROR_WINHTTP_INTERNAL_ERROR);
  return true;
}

// A failed open gives null and is not recorded, so it adds nothing to the closes ExpectCleanedUp
// waits for.
HINTERNET Opened(HINTERNET handle) {
  std::lock_guard<std::mutex> lock(Shared().mutex);
  if (handle) Shared().opened.push_back(handle);
  return handle;
}

// The step that a WinHttpSetOption call belongs to.
Step OptionStep(DWORD option, const void* value) {
  DWORD flags = *static_cast<const DWORD*>(value);
  switch (option) {
    case WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT:
      return Step::kAnswerTimeout;
    case WINHTTP_OPTION_SECURITY_FLAGS:
      return Step::kCertificates;
    case WINHTTP_OPTION_REDIRECT_POLICY:
      return Step::kRedirects;
    case WINHTTP_OPTION_DISABLE_FEATURE:
      // Disabling redirects is the redirect step, and any other disabled feature counts as
      // cookies. For example, with failing set to kRedirects, a call with flags
      // WINHTTP_DISABLE_REDIRECTS fails.
      return flags == WINHTTP_DISABLE_REDIRECTS ? Step::kRedirects : Step::kCookies;
    default:
      return Step::kCookies;  // WINHTTP_OPTION_ENABLE_FEATURE
  }
}

// The && short-circuits, so when the step fails the library function is never called.
BOOL WINAPI CheckPlatform() {
  return !Fails(Step::kPlatform) && Shared().library->WinHttpCheckPlatform();
}
BOOL WINAPI CrackUrl(LPCWSTR url, DWORD length, DWORD flags, LPURL_COMPONENTS parts) {
  return !Fails(Step::kCrackUrl) && Shared().library->WinHttpCrackUrl(url, length, flags, parts);
}
HINTERNET WINAPI Open(LPCWSTR agent, DWORD access, LPCWSTR proxy, LPCWSTR bypass, DWORD flags) {
  if (Fails(Step::kOpenSession)) return nullptr;
  return Opened(Shared().library->WinHttpOpen(agent, access, proxy, bypass, flags));
}
BOOL WINAPI SetTimeouts(HINTERNET handle, int resolve, int connect, int send, int receive) {
  return !Fails(Step::kSessionTimeouts) &&
         Shared().library->WinHttpSetTimeouts(handle, resolve, connect, send, receive);
}
HINTERNET WINAPI Connect(HINTERNET session, LPCWSTR host, INTERNET_PORT port, DWORD reserved) {
  if (Fails(Step::kConnect)) return nullptr;
  return Opened(Shared().library->WinHttpConnect(session, host, port, reserved));
}
HINTERNET WINAPI OpenRequest(HINTERNET connection, LPCWSTR verb, LPCWSTR object, LPCWSTR version,
                             LPCWSTR referrer, LPCWSTR* types, DWORD flags) {
  if (Fails(Step::kOpenRequest)) return nullptr;
  return Opened(Shared().library->WinHttpOpenRequest(connection, verb, object, version, referrer,
                                                     types, flags));
}
BOOL WINAPI SetCredentials(HINTERNET request, DWORD target, DWORD scheme, LPCWSTR user,
                           LPCWSTR password, LPVOID params) {
  return !Fails(Step::kCredentials) &&
         Shared().library->WinHttpSetCredentials(request, target, scheme, user, password, params);
}
// The step is picked per call, so one SetOption entry serves the timeout, certificate, redirect
// and cookie steps.
BOOL WINAPI SetOption(HINTERNET handle, DWORD option, LPVOID value, DWORD length) {
  return !Fails(OptionStep(option, value)) &&
         Shared().library->WinHttpSetOption(handle, option, value, length);
}
BOOL WINAPI AddRequestHeaders(HINTERNET request, LPCWSTR headers, DWORD length, DWORD modifiers) {
  return !Fails(Step::kHeaders) &&
         Shared().library->WinHttpAddRequestHeaders(request, headers, length, modifiers);
}
BOOL WINAPI SendRequest(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID body,
                        DWORD bodyLength, DWORD total, DWORD_PTR context) {
  return !Fails(Step::kSend) &&
         Shared().library->WinHttpSendRequest(request, headers, headersLength, body, bodyLength,
                                              total, context);
}
BOOL WINAPI ReceiveResponse(HINTERNET request, LPVOID reserved) {
  return !Fails(Step::kReceive) && Shared().library->WinHttpReceiveResponse(request, reserved);
}
BOOL WINAPI QueryDataAvailable(HINTERNET request, LPDWORD available) {
  return !Fails(Step::kQueryData) &&
         Shared().library->WinHttpQueryDataAvailable(request, available);
}
BOOL WINAPI ReadData(HINTERNET request, LPVOID buffer, DWORD size, LPDWORD read) {
  return !Fails(Step::kReadData) && Shared().library->WinHttpReadData(request, buffer, size, read);
}
// Has no step of its own, so it always forwards.
BOOL WINAPI QueryHeaders(HINTERNET request, DWORD level, LPCWSTR name, LPVOID buffer,
                         LPDWORD length, LPDWORD index) {
  return Shared().library->WinHttpQueryHeaders(request, level, name, buffer, length, index);
}
// The handle is recorded under the lock before it is forwarded.
BOOL WINAPI CloseHandle(HINTERNET handle) {
  {
    std::lock_guard<std::mutex> lock(Shared().mutex);
    Shared().closed.push_back(handle);
  }
  return Shared().library->WinHttpCloseHandle(handle);
}

// Positional aggregate initialization, so this order must match the member order of WinHttpApi.
const WinHttpApi kStandIn = {
    CheckPlatform,   CrackUrl,           Open,      SetTimeouts,       Connect,
    OpenRequest,     SetCredentials,     SetOption, AddRequestHeaders, SendRequest,
    ReceiveResponse, QueryDataAvailable, ReadData,  QueryHeaders,      CloseHandle};

}  // namespace

FailingStep::FailingStep(Step step) : step_(step) {
  StandIn& standIn = Shared();
  standIn.library = WinHttp();
  standIn.failing = step;
  // Clearing the lists means ExpectCleanedUp sees only this object's requests.
  standIn.opened.clear();
  standIn.closed.clear();
  // Installed last, so the first call already sees the new step and the empty lists.
  UseWinHttpApi(&kStandIn);
}

FailingStep::~FailingStep() { UseWinHttpApi(nullptr); }

// False when WinHttp() gave no library table.
bool FailingStep::reaches() const { return Shared().library != nullptr; }

LoopbackServer::Handler FailingStep::Answer() const { return LoopbackServer::Reply("ok"); }

WebRequestInput FailingStep::Request(const std::string& serverUrl) const {
  // Credentials and a header line of its own, so that those steps are taken.
  return {.url = Text(serverUrl),
          .extraHeaders = Text("X-Step: 1"),
          .userName = Text("u"),
          .password = Text("p"),
          .timeoutSeconds = 5};
}

void FailingStep::ExpectCleanedUp() const {
  std::lock_guard<std::mutex> lock(Shared().mutex);
  // For example, opened {session, connection, request} must give closed {request, connection,
  // session}; exact equality also rules out double or extra closes.
  std::vector<HINTERNET> newestFirst(Shared().opened.rbegin(), Shared().opened.rend());
  EXPECT_EQ(Shared().closed, newestFirst);
}

}  // namespace velmora::test
