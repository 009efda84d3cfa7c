// Under Wine, ShellExecuteW hands an address to winebrowser, which passes it
// to the host's xdg-open. The test run puts a recording xdg-open first on
// the host's PATH (a Windows program can change neither that PATH nor the
// host environment that winebrowser passes on) and names its folder in
// VELMORA_TEST_OPENER_DIR. The script appends to the log "opened" there; a
// recorder reads what was appended after it was made. Tests that open
// addresses hold a lock, so no other process writes meanwhile.

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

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

std::string ReadAll(const std::string& path) {
  std::ifstream log(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
}

}  // namespace

RecordingOpener::RecordingOpener() {
  const char* shared = std::getenv(kDirectoryVariable);
  if (!shared) return;  // Opened() then finds nothing, and the test says so
  directory_ = shared;
  log_ = LogPath(directory_);
  from_ = ReadAll(log_).size();
}

RecordingOpener::~RecordingOpener() = default;

std::vector<std::string> RecordingOpener::Opened(std::size_t count) const {
  std::vector<std::string> args;
  if (log_.empty()) return args;
  // winebrowser starts as a process of its own: allow it more than on Linux.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    std::string all = ReadAll(log_);
    args.clear();
    for (std::size_t from = from_, nul; (nul = all.find('\0', from)) != std::string::npos;
         from = nul + 1)
      args.push_back(all.substr(from, nul - from));
    if (args.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return args;
}

}  // namespace velmora::test
