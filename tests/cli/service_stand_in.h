#pragma once
// The music service on the loopback port velmora_cli_loopback asks: each
// song ID has its answer; any other ID is refused with the service's own
// message.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"

namespace velmora::test {

constexpr int kCliServicePort = 39527;  // the test build's music service

class ServiceStandIn {
 public:
  ServiceStandIn()
      : server_(
            [this](const HttpRequest& request, Connection& c) {
              std::string answer = R"({"success":false,"message":"CSRF Token Not Found!"})";
              {
                std::lock_guard<std::mutex> lock(mutex_);
                std::size_t mid = request.line.find("mid=");
                std::string id =
                    request.line.substr(mid + 4, request.line.find("&type=") - mid - 4);
                ids_.push_back(id);
                if (auto found = answers_.find(id); found != answers_.end()) answer = found->second;
              }
              if (answer == "cut") {
                c.Send("HTTP/1.1 200 OK\r\nContent-Length: 90\r\n\r\n{\"url\":\"http://x");
                return;
              }
              // Said, not only done: a client that keeps the connection for
              // the next input would find it closed (Wine's WinHTTP does).
              c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                     std::to_string(answer.size()) + "\r\n\r\n" + answer);
            },
            kCliServicePort) {}

  // The raw answer for a song ID; "cut" ends it half-way.
  void Answer(const std::string& id, const std::string& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[id] = answer;
  }
  // A successful answer with the audio address.
  void Address(const std::string& id, const std::string& address) {
    Answer(id, R"({"code":200,"msg":"success","data":{"url":")" + address + R"("}})");
  }
  // The song IDs asked for, in order.
  std::vector<std::string> Ids() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ids_;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::vector<std::string> ids_;
  LoopbackServer server_;  // last: it stops before what its handler uses goes
};

}  // namespace velmora::test
