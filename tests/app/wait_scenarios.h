#pragma once
// The window's network waits, as the Qt and the Win32 window tests both run
// them: what the stand-in server does, what the user types and what must be
// seen. Each toolkit's test drives its own window (click, Esc, keys, paints,
// timer ticks) and checks these expectations. Every stall is released by an
// event the test sees; the bounds below only end a hang.

#include <atomic>
#include <functional>
#include <string>

#include "loopback_server.h"

namespace velmora::test::wait {

// How long a stalled answer waits for its release before it gives up.
inline constexpr int kReleaseBoundMs = 15000;
// Far more than the goal of a second for closing during a wait (hiding a
// framed window without a window manager takes Wine 2 s), far less than the
// 30 s time-out.
inline constexpr int kCloseBoundMs = 10000;
// How long the update check may take to end once the window has closed.
inline constexpr int kCheckEndBoundMs = 10000;

inline std::string Answer(const std::string& address) {
  return R"({"code":200,"msg":"success","data":{"url":")" + address + R"("}})";
}

// The answer stalls until the window has shown, during the wait, that it
// handles posted events, paints and runs its timer.
namespace stalled {
inline constexpr char kInput[] = "215257";
inline constexpr char kAddress[] = "http://127.0.0.1/late.mp3";
// What the timer's tick writes into the time label while nothing plays.
inline constexpr char8_t kTickLabel[] = u8"总时间:   -  00:00";

// asked runs on the server's thread as the request arrives; answeredOnRelease
// tells whether released held within the bound.
inline LoopbackServer::Handler Server(std::function<void()> asked, std::function<bool()> released,
                                      std::atomic<bool>& answeredOnRelease) {
  return [asked = std::move(asked), released = std::move(released), &answeredOnRelease](
             const HttpRequest&, Connection& c) {
    asked();
    answeredOnRelease = c.StallUntil(released, kReleaseBoundMs);
    LoopbackServer::Reply(Answer(kAddress))(HttpRequest{}, c);
  };
}
}  // namespace stalled

// A second click from inside the slow wait: the slow answer stalls until the
// fast one has landed in the output box, and the results land in that order.
namespace nested {
inline constexpr char kSlowInput[] = "slow";
inline constexpr char kFastInput[] = "fast";
inline constexpr char kSlowAddress[] = "http://127.0.0.1/slow.mp3";
inline constexpr char kFastAddress[] = "http://127.0.0.1/fast.mp3";
inline constexpr const char* kLanded[] = {kFastAddress, kSlowAddress};
inline constexpr int kRequests = 2;

// slowAsked runs on the server's thread as the slow request arrives.
inline LoopbackServer::Handler Server(std::function<void()> slowAsked,
                                      std::function<bool()> fastLanded,
                                      std::atomic<bool>& slowAnsweredAfterFast) {
  return [slowAsked = std::move(slowAsked), fastLanded = std::move(fastLanded),
          &slowAnsweredAfterFast](const HttpRequest& request, Connection& c) {
    bool slow = request.line.find(std::string("mid=") + kSlowInput) != std::string::npos;
    if (slow) {
      slowAsked();
      slowAnsweredAfterFast = c.StallUntil(fastLanded, kReleaseBoundMs);
    }
    LoopbackServer::Reply(Answer(slow ? kSlowAddress : kFastAddress))(request, c);
  };
}
}  // namespace nested

// The answer never comes; the user presses Esc during the wait and the
// window closes within kCloseBoundMs, after one request.
namespace closing {
inline constexpr int kRequests = 1;

inline LoopbackServer::Handler Server(std::function<void()> asked) {
  return [asked = std::move(asked)](const HttpRequest&, Connection& c) {
    asked();
    c.Stall(60000);
  };
}
}  // namespace closing

// The update check reads a page that keeps sending until the window has
// closed: keys typed meanwhile reach the input box, and Esc ends the check.
// A check that went on after the close would ask the page again.
namespace update_check {
inline constexpr char kTyped[] = "ab";
inline constexpr int kPageRequests = 1;

inline LoopbackServer::Handler Page(std::function<void()> asked, std::function<bool()> closed) {
  return [asked = std::move(asked), closed = std::move(closed)](const HttpRequest&, Connection& c) {
    asked();
    c.Trickle(closed, kReleaseBoundMs);
  };
}
}  // namespace update_check

}  // namespace velmora::test::wait
