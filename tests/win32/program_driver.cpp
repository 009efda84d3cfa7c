// The program driver under Wine: the program is a Windows process, and the
// host's xdotool, which Wine starts through the host's shell, reaches its
// windows on the test run's X server.

#include "../app/program_driver.h"

#include <windows.h>

#include <fstream>
#include <optional>

#include "app/window_layout.h"
#include "file_bytes.h"
#include "remote_control.h"
#include "running_under_wine.h"
#include "text/wide_text.h"
#include "wait_until.h"

namespace velmora::test {
namespace {

// Runs a shell script on the host (Wine starts host programs, but gives no
// handle to wait on): its output, or nothing when it failed or took more
// than 10 s. The script travels as a file, so its UTF-8 stays intact.
std::optional<std::string> RunOnHost(const std::string& script) {
  static int runs = 0;
  const std::string base =
      "/tmp/velmora-wine-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
  auto windows = [](std::string host) {
    for (char& c : host)
      if (c == '/') c = '\\';
    return "Z:" + host;
  };
  std::ofstream(windows(base + ".sh"), std::ios::binary)
      << "(" << script << ") > " << base << ".out 2>/dev/null\necho $? > " << base << ".tmp && mv "
      << base << ".tmp " << base << ".rc\n";
  std::wstring command = L"/bin/sh " + std::wstring(base.begin(), base.end()) + L".sh";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return std::nullopt;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string rc;
  WaitUntil([&] { return !(rc = ReadFileBytes(windows(base + ".rc"))).empty(); }, 10000);
  std::string out = ReadFileBytes(windows(base + ".out"));
  for (const char* suffix : {".sh", ".out", ".rc"}) DeleteFileA(windows(base + suffix).c_str());
  if (rc != "0\n") return std::nullopt;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

class WineProgramDriver : public ProgramDriver {
 public:
  ~WineProgramDriver() override { Stop(); }

  void RequireDisplay() override {
    if (!RunningUnderWine())
      GTEST_SKIP() << "drives the program with the host's xdotool, which only Wine provides";
    ASSERT_TRUE(RunOnHost("xdotool getdisplaygeometry").has_value())
        << "no X server answers on DISPLAY";
  }

  // The program inherits the recording opener's log.
  bool Start() override {
    std::wstring command = L"\"" VELMORA_LOOPBACK_EXE L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      ADD_FAILURE() << "CreateProcessW: Windows error " << GetLastError();
      return false;
    }
    CloseHandle(process.hThread);
    program_ = process;
    return true;
  }
  void Stop() override {
    if (!program_.hProcess) return;
    if (Running()) {
      TerminateProcess(program_.hProcess, 1);
      WaitForSingleObject(program_.hProcess, 10000);
    }
    CloseHandle(program_.hProcess);
    program_ = {};
  }
  bool Running() override { return WaitForSingleObject(program_.hProcess, 0) == WAIT_TIMEOUT; }
  ::testing::AssertionResult EndsWithExitCode0(int ms) override {
    if (WaitForSingleObject(program_.hProcess, static_cast<DWORD>(ms)) != WAIT_OBJECT_0)
      return ::testing::AssertionFailure() << "it did not end";
    DWORD code = 1;
    GetExitCodeProcess(program_.hProcess, &code);
    if (code != 0) return ::testing::AssertionFailure() << "it ended with code " << code;
    return ::testing::AssertionSuccess();
  }
  // Hiding the window takes Wine 2 s without a window manager, and xdotool
  // starts through a shell.
  int EscapeBoundMs() const override { return 6000; }

  std::string WaitForWindow(const std::string& title) override {
    std::string id;
    WaitUntil(
        [&] {
          id = RunOnHost("xdotool search --onlyvisible --name '^" + title + "$'").value_or("");
          return !id.empty();
        },
        15000);
    return id.substr(0, id.find('\n'));
  }
  bool PressKeysIn(const std::string& window, const std::string& keys) override {
    return RunOnHost("xdotool windowfocus --sync " + window + " && xdotool key --delay 50 " + keys)
        .has_value();
  }
  bool NoticeShowing() override {
    return !RunOnHost(
                "xdotool search --onlyvisible --name '^\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A$'")
                .value_or("")
                .empty();
  }
  bool OutputBoxShows(const std::string& text) override {
    std::wstring expected = Utf8ToWide(text);
    return WaitUntil([&] { return ControlText(kOutput) == expected; }, 5000);
  }

 private:
  PROCESS_INFORMATION program_{};
};

}  // namespace

std::unique_ptr<ProgramDriver> MakeProgramDriver() { return std::make_unique<WineProgramDriver>(); }

}  // namespace velmora::test
