#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "net/curl_session.h"
#include "net/file_download.h"
#include "net/resume_decision.h"
#include "text/ascii_case.h"

namespace velmora {

namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 30;  // no byte for this long ends the transfer
constexpr long kMaxRedirects = 10;
// As curl -o reads: a sixth of the receive calls of libcurl's 16 KiB default.
constexpr long kReceiveBufferBytes = 100 * 1024;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

struct Transfer {
  CURL* curl = nullptr;
  int fd = -1;
  std::int64_t kept = 0;  // bytes of an earlier run the file starts with
  bool decided = false;
  ResumeDecision decision;
  std::string contentRange;  // of the latest response
  std::string failure;       // a local failure, such as a full disk
  const DownloadProgress* progress = nullptr;
};

long StatusOf(CURL* curl) {
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

// Decides from the final response what its body is for.
void Begin(Transfer& t) {
  curl_off_t length = -1;
  curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  t.decided = true;
  t.decision = DecideResume(static_cast<int>(StatusOf(t.curl)), t.contentRange, length, t.kept);
  if (t.decision.action != ResumeDecision::Action::kRestart || t.kept == 0) return;
  // Only a file that holds bytes is truncated: on ext4, truncating makes
  // closing the file write all of it out first, 0.8 s for 1 GiB.
  t.kept = 0;
  if (ftruncate(t.fd, 0) != 0) {
    t.decision.action = ResumeDecision::Action::kRefuse;
    t.failure = std::strerror(errno);
  }
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    t.contentRange.clear();  // each redirect hop brings its own
  } else if (StartsWithIgnoringCase(line, "content-range:")) {
    line.remove_prefix(14);
    std::size_t first = line.find_first_not_of(" \t");
    std::size_t last = line.find_last_not_of(" \t\r\n");
    t.contentRange = first == std::string_view::npos ? "" : line.substr(first, last - first + 1);
  }
  return size * count;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  if (!t.decided) Begin(t);
  using Action = ResumeDecision::Action;
  if (t.decision.action == Action::kAlreadyComplete) return size * count;  // the refusal's page
  if (t.decision.action == Action::kRefuse) return 0;
  for (std::size_t done = 0; done < size * count;) {
    ssize_t written = write(t.fd, data + done, size * count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      t.failure = std::string("cannot write: ") + std::strerror(errno);
      return 0;
    }
    done += static_cast<std::size_t>(written);
  }
  return size * count;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  using Action = ResumeDecision::Action;
  bool writing =
      t.decided && (t.decision.action == Action::kAppend || t.decision.action == Action::kRestart);
  if (writing && *t.progress) (*t.progress)(t.kept + now, total > 0 ? t.kept + total : -1);
  return 0;
}

std::int64_t FileSize(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 ? status.st_size : -1;
}

}  // namespace

DownloadOutcome DownloadToFile(const std::string& address, const std::filesystem::path& partPath,
                               const DownloadProgress& progress) {
  DownloadOutcome outcome;
  FileDescriptor file(
      open(partPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (file.get() < 0) {
    outcome.failure = "cannot open " + partPath.string() + ": " + std::strerror(errno);
    return outcome;
  }
  Transfer t;
  t.fd = file.get();
  t.kept = FileSize(file.get());
  t.progress = &progress;
  std::string range = std::to_string(t.kept) + "-";
  CurlSession curl;
  curl.Set(CURLOPT_URL, address.c_str())
      .FollowRedirects(kMaxRedirects)
      .Set(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds)
      .FailStallsAfter(kStallSeconds)
      .Set(CURLOPT_HEADERFUNCTION, OnHeader)
      .Set(CURLOPT_HEADERDATA, &t)
      .Set(CURLOPT_WRITEFUNCTION, OnBody)
      .Set(CURLOPT_WRITEDATA, &t)
      .Set(CURLOPT_XFERINFOFUNCTION, OnProgress)
      .Set(CURLOPT_XFERINFODATA, &t)
      .Set(CURLOPT_NOPROGRESS, 0L)
      .Set(CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  if (t.kept > 0) curl.Set(CURLOPT_RANGE, range.c_str());
  if (!curl) {
    outcome.failure = "libcurl cannot be used";
    return outcome;
  }
  t.curl = curl.get();

  CURLcode result = curl_easy_perform(curl.get());
  if (result == CURLE_OK && !t.decided) Begin(t);  // an empty body
  outcome.resumedFrom = t.kept;
  outcome.size = FileSize(file.get());
  if (result != CURLE_OK || t.decision.action == ResumeDecision::Action::kRefuse) {
    outcome.failure = !t.failure.empty()            ? t.failure
                      : !t.decision.failure.empty() ? t.decision.failure
                                                    : curl_easy_strerror(result);
    return outcome;
  }
  outcome.complete = DownloadComplete(t.decision, outcome.size);
  if (!outcome.complete) outcome.failure = "the file ended short of its announced length";
  if (progress) progress(outcome.size, t.decision.expectedSize);
  return outcome;
}

std::string MoveIntoPlace(const std::filesystem::path& partPath,
                          const std::filesystem::path& target) {
  if (std::rename(partPath.c_str(), target.c_str()) == 0) return {};
  return "cannot rename " + partPath.string() + ": " + std::strerror(errno);
}

}  // namespace velmora
