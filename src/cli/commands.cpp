/*
 * Runs the two commands over a list of inputs: each input is resolved to a song identifier and an
 * audio address, which is then either printed or fetched into a folder. A failure goes to standard
 * error as one line with the input, control bytes masked, and the reason. The count of successes
 * against the count of inputs picks the exit status. A download is written to a partial file
 * beside its target and moved into place only once complete, so an existing target is taken as
 * finished and skipped.
 */
#include "cli/commands.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/command_line.h"
#include "cli/console_output.h"
#include "cli/download_name.h"
#include "cli/progress_line.h"
#include "net/file_download.h"
#include "net/url_parts.h"
#include "resolve/song_resolution.h"
#include "sys/web_address.h"
#include "text/charset.h"
#include "text/path_text.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The first Show always draws; this gap applies only to the calls after it.
constexpr auto kProgressInterval = std::chrono::milliseconds(200);

// Bytes below 0x20 and DEL only; every byte of a multibyte UTF-8 character is 0x80 or above, so
// such characters pass unchanged.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// An input as the error line shows it: a control byte would break the line
// or drive the terminal.
std::string Shown(std::string input) {
  for (char& c : input)
    if (IsControl(static_cast<unsigned char>(c))) c = '?';
  return input;
}

// An address on one line: control bytes percent-encoded, as a transfer
// would send them anyway.
std::string OneLine(const std::string& address) { return PercentEncoded(address, IsControl); }

void ReportFailure(const std::string& input, const std::string& reason) {
  WriteError("velmora-cli: " + Shown(input) + ": " + reason + '\n');
}

// For 3 inputs: 3 done gives 0, 1 done gives 1, 0 done gives 2. An empty list has done == total ==
// 0 and so gives 0.
int ExitStatusOf(std::size_t done, std::size_t total) {
  return done == total ? kExitAllDone : done == 0 ? kExitNoneDone : kExitSomeFailed;
}

struct Resolved {
  Text songId;
  Text address;  // empty when it failed
  std::string failure;
};

Resolved Resolve(const std::string& input, const Text& serviceHost) {
  Resolved resolved;
  // An empty input is refused before any conversion or resolution is tried.
  if (input.empty()) {
    resolved.failure = "empty input";
    return resolved;
  }
  Text text = Utf8ToText(input);
  SongResolution resolution = ResolveSong(text, serviceHost);
  // The identifier is taken from the input text even when resolution failed; only an empty address
  // marks the failure.
  resolved.songId = SongIdOf(text);
  resolved.address = resolution.address;
  resolved.failure = TextToUtf8(resolution.failure);
  return resolved;
}

// The terminal's progress line for one file, redrawn at most five times a
// second.
class ProgressDisplay {
 public:
  explicit ProgressDisplay(std::string name) : name_(std::move(name)) {}

  void Show(std::int64_t done, std::int64_t total) {
    Clock::time_point now = Clock::now();
    // The first report records its byte count and time, so the rate counts only the bytes received
    // since that report and not the count it started from.
    if (!startDone_) {
      startDone_ = done;
      start_ = now;
    } else if (now - lastDrawn_ < kProgressInterval) {
      return;
    }
    lastDrawn_ = now;
    double seconds = std::chrono::duration<double>(now - start_).count();
    // For example, 1,000,000 bytes at the start and 3,000,000 two seconds later give 1,000,000
    // bytes a second. On the first call no time has passed, so the rate is 0 and the line shows no
    // rate.
    double rate = seconds > 0 ? static_cast<double>(done - *startDone_) / seconds : 0;
    RedrawConsoleLine(ProgressLine(name_, done, total, rate));
    drawn_ = true;
  }

  // Clears the line for what is printed next.
  void Clear() {
    // Nothing was drawn when progress was off or no report came, and then the line is left alone.
    if (drawn_) ClearConsoleLine();
  }

 private:
  std::string name_;
  std::optional<std::int64_t> startDone_;
  Clock::time_point start_, lastDrawn_;
  bool drawn_ = false;
};

// Fetches one resolved song into dir; the failure, or empty when saved.
std::string Download(const Resolved& song, const fs::path& dir, bool progress) {
  if (!IsWebAddress(song.address))
    return "not an http or https address: " + OneLine(TextToUtf8(song.address));
  std::string address = TextToUtf8(song.address);
  std::string name = DownloadFileName(TextToUtf8(song.songId), address);
  fs::path target = dir / name;
  std::error_code error;
  // symlink_status counts a link at the target as present even when it points nowhere.
  if (fs::exists(fs::symlink_status(target, error))) {
    WriteOutput("skipped " + PathToUtf8(target) + " (already complete)\n");
    return {};
  }
  // The folder is created only after the skip check. An existing folder is no error.
  fs::create_directories(dir, error);
  if (error) return "cannot create " + PathToUtf8(dir) + ": " + error.message();

  fs::path part = dir / PartialFileName(name);
  ProgressDisplay display(name);
  DownloadProgress report;
  // The lambda holds display by reference; display lives until after DownloadToFile returns and
  // the line is cleared.
  if (progress) report = [&](std::int64_t done, std::int64_t total) { display.Show(done, total); };
  DownloadOutcome outcome = DownloadToFile(address, part, report);
  display.Clear();
  // A partial file that got bytes is kept so that a rerun can resume it; only an empty one is
  // removed below.
  if (!outcome.complete && outcome.size > 0)
    return outcome.failure + " (" + PathToUtf8(part) + " is kept for a rerun)";
  if (!outcome.complete) {
    fs::remove(part, error);  // nothing worth resuming
    return outcome.failure;
  }
  // The target name gets the file only once it is whole, which makes the existence check above
  // mean a complete download.
  if (std::string failure = MoveIntoPlace(part, target); !failure.empty()) return failure;
  std::string saved =
      "saved " + PathToUtf8(target) + " (" + std::to_string(outcome.size) + " bytes";
  if (outcome.resumedFrom > 0) saved += ", resumed at " + std::to_string(outcome.resumedFrom);
  WriteOutput(saved + ")\n");
  return {};
}

}  // namespace

int ResolveInputs(const std::vector<std::string>& inputs, const Text& serviceHost) {
  std::size_t resolved = 0;
  for (const std::string& input : inputs) {
    Resolved song = Resolve(input, serviceHost);
    if (song.address.empty()) {
      ReportFailure(input, song.failure);
      continue;
    }
    // Control bytes are percent-encoded so that each resolved input prints exactly one line.
    WriteOutput(OneLine(TextToUtf8(song.address)) + '\n');
    ++resolved;
  }
  return ExitStatusOf(resolved, inputs.size());
}

int DownloadInputs(const std::vector<std::string>& inputs, const Text& serviceHost,
                   const std::string& outputDir, bool progress) {
  std::size_t saved = 0;
  for (const std::string& input : inputs) {
    Resolved song = Resolve(input, serviceHost);
    std::string failure =
        song.address.empty() ? song.failure : Download(song, PathFromUtf8(outputDir), progress);
    if (failure.empty())
      ++saved;
    else
      ReportFailure(input, failure);
  }
  return ExitStatusOf(saved, inputs.size());
}

}  // namespace velmora
