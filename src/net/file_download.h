#pragma once
// One audio file fetched straight into a file on disk, with libcurl on Linux
// (file_download_linux.cpp) and WinHTTP on Windows (file_download_win.cpp):
// memory stays flat whatever the size.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace velmora {

// Both platforms' bounds: a connection within 30 s, no 30 s without a byte
// once the request is out, at most 10 redirects.
constexpr int kDownloadConnectMs = 30000;
constexpr int kDownloadStallMs = 30000;
constexpr int kDownloadRedirects = 10;

// How far the file is: done bytes of total (-1 while unknown), both
// counting what an earlier run left.
using DownloadProgress = std::function<void(std::int64_t done, std::int64_t total)>;

struct DownloadOutcome {
  bool complete = false;
  std::string failure;           // why not, when not complete
  std::int64_t resumedFrom = 0;  // bytes kept from an earlier run
  std::int64_t size = 0;         // bytes in the file now
};

// Fetches an http:// or https:// address (redirects to those only) into
// partPath. A partPath left by an earlier run is resumed with a Range
// request; what the answer means for it is DecideResume's (resume_decision.h).
// Complete means the transfer ended cleanly with the length the server
// announced (a length it did not announce is taken on trust); a partial file
// is kept for the next run.
DownloadOutcome DownloadToFile(const std::string& address, const std::filesystem::path& partPath,
                               const DownloadProgress& progress);

// Renames a complete partPath to target; the failure, or empty.
std::string MoveIntoPlace(const std::filesystem::path& partPath,
                          const std::filesystem::path& target);

}  // namespace velmora
