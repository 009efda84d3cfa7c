// Under Wine, ShellExecuteW hands an address to winebrowser, which passes it
// to the host's xdg-open. The test run puts a recording xdg-open first on
// the host's PATH (a Windows program can change neither that PATH nor the
// host environment that winebrowser passes on) and names its folder in
// VELMORA_TEST_OPENER_DIR. The script appends to the log "opened" there; a
// recorder reads what was appended after it was made. Tests that open
// addresses hold a lock, so no other process writes meanwhile.

#include <windows.h>

#include <cstdlib>

#include "recording_opener.h"

namespace velmora::test {

namespace {

constexpr char kDirectoryVariable[] = "VELMORA_TEST_OPENER_DIR";

// The log as Wine shows it: the host's root is drive Z:.
std::string LogPath(const std::string& hostDirectory) {
  std::string path = "Z:" + hostDirectory + "/opened";
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

}  // namespace

RecordingOpener::RecordingOpener() {
  const char* shared = std::getenv(kDirectoryVariable);
  if (!shared) return;  // Opened() then finds nothing, and the test says so
  directory_ = shared;
  log_ = LogPath(directory_);
  from_ = ReadLog().size();
  // winebrowser starts as a process of its own: allow it more than on Linux.
  bound_ = std::chrono::seconds(10);
}

RecordingOpener::~RecordingOpener() = default;

}  // namespace velmora::test
