// Under Wine, ShellExecuteW hands an address to winebrowser, which passes it
// to the host's xdg-open. The test run puts a recording xdg-open first on
// the host's PATH (a Windows program cannot change that PATH) and names its
// folder in VELMORA_TEST_OPENER_DIR. The script appends its arguments to the
// file named by VELMORA_TEST_OPENER_LOG, which each recorder sets anew for
// the processes the test starts from then on.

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
constexpr wchar_t kLogVariable[] = L"VELMORA_TEST_OPENER_LOG";

// Wine shows the host's root as drive Z:.
std::string WindowsPath(const std::string& hostPath) {
  std::string path = "Z:" + hostPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string LogName() {
  static int recorders = 0;
  return "/opened-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++recorders);
}

}  // namespace

RecordingOpener::RecordingOpener() {
  const char* shared = std::getenv(kDirectoryVariable);
  if (!shared) return;  // Opened() then finds nothing, and the test says so
  directory_ = shared;
  log_ = directory_ + LogName();  // the host path of this recorder's log
  owner_ = true;
  SetEnvironmentVariableW(kLogVariable, Widen(log_).c_str());
}

RecordingOpener::~RecordingOpener() {
  if (!owner_) return;
  SetEnvironmentVariableW(kLogVariable, nullptr);
  DeleteFileA(WindowsPath(log_).c_str());
}

std::vector<std::string> RecordingOpener::Opened(std::size_t count) const {
  std::vector<std::string> args;
  if (!owner_) return args;
  // winebrowser starts as a process of its own: allow it more than on Linux.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    std::ifstream log(WindowsPath(log_), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    args.clear();
    for (std::size_t from = 0, nul; (nul = all.find('\0', from)) != std::string::npos;
         from = nul + 1)
      args.push_back(all.substr(from, nul - from));
    if (args.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return args;
}

}  // namespace velmora::test
