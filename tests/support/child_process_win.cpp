#include <windows.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "child_process.h"
#include "loopback_socket.h"

namespace velmora::test {

namespace {

std::wstring WindowsPath(const std::string& linuxPath) {
  std::string path = HostPath(linuxPath);
  return std::wstring(path.begin(), path.end());
}

// One argument as the command line splits it again: in quotes, with inner
// quotes and the backslashes before them escaped.
std::wstring Quoted(const std::string& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
    } else {
      if (c == '"') quoted.append(backslashes + 1, L'\\');
      backslashes = 0;
    }
    quoted += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  quoted.append(backslashes, L'\\');
  return quoted + L"\"";
}

// Runs a Linux program through Wine and leaves it be: Wine gives no handle
// for it.
bool Start(const std::vector<std::string>& argv) {
  std::wstring command;
  for (const std::string& argument : argv) command += Quoted(argument) + L" ";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  if (process.hThread) CloseHandle(process.hThread);
  if (process.hProcess) CloseHandle(process.hProcess);
  return true;
}

std::string PidFile(int port) { return "/tmp/velmora-child-" + std::to_string(port) + ".pid"; }

}  // namespace

// Wine's drive Z: is the Linux root.
std::string HostPath(const std::string& linuxPath) {
  std::string path = "Z:";
  for (char c : linuxPath) path += c == '/' ? '\\' : c;
  return path;
}

// Through sh, which writes the program's process id where this side can read
// it, looks the program up in PATH and discards its output.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, int port) : port_(port) {
  std::vector<std::string> command = {
      "/bin/sh", "-c", "echo $$ > " + PidFile(port) + "; exec \"$@\" < /dev/null > /dev/null 2>&1",
      "sh"};
  command.insert(command.end(), argv.begin(), argv.end());
  std::wstring pidFile = WindowsPath(PidFile(port));
  DeleteFileW(pidFile.c_str());
  if (!Start(command)) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ready_ && std::chrono::steady_clock::now() < deadline) {
    if (pid_ <= 0) std::ifstream(pidFile.c_str()) >> pid_;
    ready_ = pid_ > 0 && socket::Accepts(port);
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Start({"/bin/kill", std::to_string(pid_)});
  for (int i = 0; i < 100 && socket::Accepts(port_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  DeleteFileW(WindowsPath(PidFile(port_)).c_str());
}

}  // namespace velmora::test
