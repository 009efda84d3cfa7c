#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "net/curl_session.h"
#include "net/curl_transfer.h"
#include "net/file_download.h"
#include "net/header_lines.h"
#include "net/resume_decision.h"

namespace velmora {

namespace {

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

std::int64_t FileSize(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 ? status.st_size : -1;
}

// Writes the final answer's body to the partial file as DecideResume says.
struct FileSink final : TransferSink {
  using Action = ResumeDecision::Action;

  FileSink(int file, const DownloadProgress& report)
      : fd(file), kept(FileSize(file)), progress(report) {}

  // Decides from the final answer what its body is for.
  bool Begin(CURL* curl, const Bytes& headers) override {
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    decision = DecideResume(static_cast<int>(status),
                            AnswerHeader(headers, "Content-Range").value_or(""), length, kept);
    // Only a file that holds bytes is truncated: on ext4, truncating makes
    // closing the file write all of it out first, 0.8 s for 1 GiB.
    if (decision.action == Action::kRestart && kept > 0) {
      kept = 0;
      if (ftruncate(fd, 0) != 0) {
        decision.action = Action::kRefuse;
        failure = std::strerror(errno);
      }
    }
    return decision.action != Action::kRefuse;
  }

  bool Write(std::string_view bytes) override {
    if (decision.action == Action::kAlreadyComplete) return true;  // the refusal's page
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        failure = std::string("cannot write: ") + std::strerror(errno);
        return false;
      }
      done += static_cast<std::size_t>(written);
    }
    received += static_cast<std::int64_t>(bytes.size());
    if (progress) progress(kept + received, decision.expectedSize);
    return true;
  }

  int fd;
  std::int64_t kept;  // bytes of an earlier run the file starts with
  const DownloadProgress& progress;
  ResumeDecision decision;
  std::int64_t received = 0;  // bytes of the body written
  std::string failure;        // a local failure, such as a full disk
};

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
  FileSink sink(file.get(), progress);
  std::string range = std::to_string(sink.kept) + "-";
  CurlSession curl;
  curl.Set(CURLOPT_URL, address.c_str())
      .FollowRedirects(kDownloadRedirects)
      .Set(CURLOPT_CONNECTTIMEOUT_MS, long{kDownloadConnectMs})
      .Set(CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  if (sink.kept > 0) curl.Set(CURLOPT_RANGE, range.c_str());
  if (!curl) {
    outcome.failure = "libcurl cannot be used";
    return outcome;
  }

  CURLcode result = RunTransfer(curl.get(), sink, kDownloadStallMs).result;
  outcome.resumedFrom = sink.kept;
  outcome.size = FileSize(file.get());
  if (result != CURLE_OK || sink.decision.action == ResumeDecision::Action::kRefuse) {
    outcome.failure = !sink.failure.empty()            ? sink.failure
                      : !sink.decision.failure.empty() ? sink.decision.failure
                                                       : curl_easy_strerror(result);
    return outcome;
  }
  outcome.complete = DownloadComplete(sink.decision, outcome.size);
  if (!outcome.complete) outcome.failure = "the file ended short of its announced length";
  if (progress) progress(outcome.size, sink.decision.expectedSize);
  return outcome;
}

std::string MoveIntoPlace(const std::filesystem::path& partPath,
                          const std::filesystem::path& target) {
  if (std::rename(partPath.c_str(), target.c_str()) == 0) return {};
  return "cannot rename " + partPath.string() + ": " + std::strerror(errno);
}

}  // namespace velmora
