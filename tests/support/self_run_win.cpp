/*
 * Runs this test executable again as a child on Windows. ScopedEnvironment sets the requested
 * variables in this process so that the child inherits them, and puts back the previous values
 * when RunSelf returns. RunSelf quotes its own module path, adds the gtest filter and starts the
 * child with this process's standard handles. It waits up to timeoutMs and terminates the child
 * past that, waiting until it has gone.
 */
#include <windows.h>

#include "self_run.h"

namespace velmora::test {
namespace {

std::wstring Wide(const std::string& text) {
  int units =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

// Sets variables in this process for as long as it lives, so that a child
// inherits them; then puts back what was there.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const Environment& environment) {
    for (const auto& [name, value] : environment) {
      std::wstring wideName = Wide(name);
      wchar_t old[4096];
      // The result is the value's length when it fits in the buffer, and 0 when the variable is
      // unset.
      DWORD length = GetEnvironmentVariableW(wideName.c_str(), old, 4096);
      saved_.push_back(
          {wideName, length > 0 && length < 4096, std::wstring(old, length < 4096 ? length : 0)});
      SetEnvironmentVariableW(wideName.c_str(), Wide(value).c_str());
    }
  }
  ~ScopedEnvironment() {
    for (const Saved& saved : saved_)
      SetEnvironmentVariableW(saved.name.c_str(), saved.present ? saved.value.c_str() : nullptr);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  struct Saved {
    std::wstring name;
    bool present;
    std::wstring value;
  };
  std::vector<Saved> saved_;
};

}  // namespace

int RunSelf(const std::string& filter, const Environment& environment, int timeoutMs) {
  wchar_t self[MAX_PATH] = {};
  if (!GetModuleFileNameW(nullptr, self, MAX_PATH)) return -1;
  // The path is quoted because it can contain spaces.
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + Wide(filter);
  // The variables must be in place when CreateProcessW copies the environment. scoped restores
  // them only when RunSelf returns.
  ScopedEnvironment scoped(environment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  // The standard handles are passed explicitly and inherited, so the child's output goes where
  // this process's goes.
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process))
    return -1;
  CloseHandle(process.hThread);
  // code starts as (DWORD)-1, so a timeout returns -1 after the cast to int.
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &code);
  } else {
    TerminateProcess(process.hProcess, 1);
    // TerminateProcess does not wait, so the wait makes sure the child is gone before its handle
    // closes.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

}  // namespace velmora::test
