/*
 * Fetches one address into a partial file through WinHTTP, resuming from the bytes the file
 * already holds. DownloadToFile opens the file, places writes at its end and measures what it
 * keeps. Transfer then sends a GET, adding a Range header when bytes are kept, and hands the
 * answer's status, Content-Range and Content-Length to DecideResume. Depending on the decision,
 * Transfer refuses, stops without reading, or empties the file before appending the body block by
 * block through ReadBody. DownloadToFile then judges completeness from the decision and the file's
 * size, and MoveIntoPlace renames the finished file over the target.
 */
#include <algorithm>
#include <optional>
#include <span>

#include "net/file_download.h"
#include "net/resume_decision.h"
#include "net/url_cracking.h"
#include "net/url_parts.h"
#include "net/winhttp_api.h"
#include "text/numeric.h"
#include "text/path_text.h"
#include "text/wide_text.h"

namespace velmora {

namespace {

// The one buffer every read lands in. room never offers ReadBody more than this, so a body of any
// size passes through 64 KiB (65536 bytes).
constexpr std::size_t kBlockBytes = 64 * 1024;

// Owns a Win32 file handle and closes it when it goes out of scope, unless it holds
// INVALID_HANDLE_VALUE. Copying is deleted, so the handle is closed once.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// For example, ErrorText("cannot write", 7) gives "cannot write (Windows error 7)".
std::string ErrorText(const char* what, DWORD code) {
  return std::string(what) + " (Windows error " + std::to_string(code) + ")";
}

// A whole header value of at most 18 digits as a number; -1 otherwise.
std::int64_t NumberHeader(const std::string& value) {
  Decimal decimal = LeadingDecimal(value);
  // Eighteen digits keep the value below 10^18, under the int64 maximum, so the cast cannot
  // overflow. An absent header arrives as "" and "12a" counts 2 digits of 3 characters; both give
  // -1.
  if (value.empty() || value.size() > 18 || decimal.digits != value.size()) return -1;
  return static_cast<std::int64_t>(*decimal.value);
}

std::int64_t FileSize(HANDLE file) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(file, &size) ? size.QuadPart : -1;
}

// Loops because WriteFile may take fewer bytes than asked. A write of zero bytes counts as
// failure, so the loop cannot spin without progress.
bool WriteAll(HANDLE file, const char* data, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// The transfer itself, once the file is open; the failure, or empty when it
// ended cleanly. decision and kept tell what became of the file.
std::string Transfer(const std::string& address, HANDLE file, std::int64_t& kept,
                     ResumeDecision& decision, const DownloadProgress& progress) {
  const WinHttpApi* found = WinHttp();
  if (!found || !found->WinHttpCheckPlatform()) return "WinHTTP cannot be used";
  const WinHttpApi& api = *found;
  // Bytes of 0x80 and above percent-encoded: WinHTTP takes the address as
  // UTF-16 and would send them in a code page of its own choosing.
  std::string ascii = PercentEncoded(address, [](unsigned char c) { return c >= 0x80; });
  // Widening each char to wchar_t is exact only because the percent-encoding left nothing but
  // ASCII.
  std::optional<CrackedUrl> target = CrackWebAddress(std::wstring(ascii.begin(), ascii.end()));
  if (!target) return "not an http or https address";
  // Everything from '#' on is dropped, so a fragment never reaches the server.
  std::wstring objectName = target->object.substr(0, target->object.find(L'#'));

  InternetHandle session(api.WinHttpCloseHandle,
                         api.WinHttpOpen(L"velmora-cli", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                         WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return ErrorText("cannot open a WinHTTP session", GetLastError());
  // The return value is not checked: a refused call leaves WinHTTP's own time-outs in place.
  api.WinHttpSetTimeouts(session.get(), kDownloadConnectMs, kDownloadConnectMs, kDownloadStallMs,
                         kDownloadStallMs);
  InternetHandle connection(
      api.WinHttpCloseHandle,
      api.WinHttpConnect(session.get(), target->host.c_str(), target->port, 0));
  if (!connection) return ErrorText("cannot connect", GetLastError());
  InternetHandle request(
      api.WinHttpCloseHandle,
      api.WinHttpOpenRequest(connection.get(), L"GET", objectName.c_str(), nullptr,
                             WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                             target->secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return ErrorText("cannot make the request", GetLastError());
  HINTERNET handle = request.get();
  // WinHTTP follows redirects to http and https only; as with libcurl, from
  // https to http too.
  SetOption(api, handle, WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS);
  SetOption(api, handle, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, kDownloadRedirects);
  SetOption(api, handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, kDownloadStallMs);
  SetOption(api, handle, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES);
  // With 1048576 bytes kept, this sends "Range: bytes=1048576-", asking for everything from the
  // first missing byte.
  if (kept > 0) {
    std::wstring range = L"Range: bytes=" + std::to_wstring(kept) + L"-";
    if (!api.WinHttpAddRequestHeaders(handle, range.c_str(), static_cast<DWORD>(range.size()),
                                      WINHTTP_ADDREQ_FLAG_ADD))
      return ErrorText("cannot ask for a range", GetLastError());
  }
  if (!api.WinHttpSendRequest(handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                              0, 0) ||
      !api.WinHttpReceiveResponse(handle, nullptr))
    return ErrorText("no answer", GetLastError());

  auto header = [&](DWORD query) {
    return WideToUtf8(QueryHeader(api, handle, query).value_or(L""));
  };
  // A missing or malformed status line reaches DecideResume as -1.
  int status = static_cast<int>(NumberHeader(header(WINHTTP_QUERY_STATUS_CODE)));
  decision = DecideResume(status, header(WINHTTP_QUERY_CONTENT_RANGE),
                          NumberHeader(header(WINHTTP_QUERY_CONTENT_LENGTH)), kept);
  using Action = ResumeDecision::Action;
  if (decision.action == Action::kRefuse) return decision.failure;
  if (decision.action == Action::kAlreadyComplete) return {};  // the refusal's page is not read
  // Only a file that holds bytes is emptied, as on Linux, where truncating
  // an empty file still costs a write-out of all of it at close.
  if (decision.action == Action::kRestart && kept > 0) {
    // Resetting kept makes resumedFrom report nothing kept and starts progress counting at zero.
    kept = 0;
    LARGE_INTEGER start{};
    // Moves the write position back to offset 0, and SetEndOfFile cuts the file there, so the new
    // body is written from the start.
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file))
      return ErrorText("cannot empty the partial file", GetLastError());
  }

  // One block at a time straight to the file: memory stays flat.
  std::string block(kBlockBytes, '\0');
  std::int64_t done = kept;
  std::string failure;
  // Caps each read at the block size; ReadBody comes back for whatever is still ready.
  auto room = [&](std::size_t ready) {
    return std::span(block).first(std::min(ready, block.size()));
  };
  auto filled = [&](std::span<char> space, std::size_t read) {
    // Returning false stops ReadBody. The recorded failure then takes precedence over ReadBody's
    // error code.
    if (!WriteAll(file, space.data(), static_cast<DWORD>(read))) {
      failure = ErrorText("cannot write", GetLastError());
      return false;
    }
    done += static_cast<std::int64_t>(read);
    // Reads of zero bytes send no progress report.
    if (progress && read > 0) progress(done, decision.expectedSize);
    return true;
  };
  DWORD error = ReadBody(api, handle, room, filled);
  // A local write failure is reported first. A clean end returns the empty failure.
  if (!failure.empty() || error == ERROR_SUCCESS) return failure;
  return ErrorText("the transfer broke off", error);
}

}  // namespace

DownloadOutcome DownloadToFile(const std::string& address, const std::filesystem::path& partPath,
                               const DownloadProgress& progress) {
  DownloadOutcome outcome;
  // Appending, and never through a link placed where the partial file goes.
  FileHandle file(CreateFileW(partPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                              nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    outcome.failure = ErrorText(("cannot open " + PathToUtf8(partPath)).c_str(), GetLastError());
    return outcome;
  }
  // The bytes left by an earlier run; Transfer asks for the range after them.
  std::int64_t kept = FileSize(file.get());
  LARGE_INTEGER end{};
  // An offset of zero from FILE_END sends every write after the kept bytes. A failed size query
  // fails the open.
  if (kept < 0 || !SetFilePointerEx(file.get(), end, nullptr, FILE_END)) {
    outcome.failure = ErrorText(("cannot open " + PathToUtf8(partPath)).c_str(), GetLastError());
    return outcome;
  }
  ResumeDecision decision;
  // Transfer may set kept to 0 when the server makes it start over.
  outcome.failure = Transfer(address, file.get(), kept, decision, progress);
  outcome.resumedFrom = kept;
  // Measured even after a failure, so the caller sees how much a later run can resume.
  outcome.size = FileSize(file.get());
  if (!outcome.failure.empty()) return outcome;
  outcome.complete = DownloadComplete(decision, outcome.size);
  if (!outcome.complete) outcome.failure = "the file ended short of its announced length";
  if (progress) progress(outcome.size, decision.expectedSize);
  return outcome;
}

std::string MoveIntoPlace(const std::filesystem::path& partPath,
                          const std::filesystem::path& target) {
  // MOVEFILE_REPLACE_EXISTING overwrites an existing target. MOVEFILE_WRITE_THROUGH returns only
  // once the move has been flushed to disk.
  if (MoveFileExW(partPath.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return ErrorText(("cannot rename " + PathToUtf8(partPath)).c_str(), GetLastError());
}

}  // namespace velmora
