/*
 * Runs a program through CreateProcessW with three pipes, its command line built from UTF-16
 * arguments quoted for CommandLineToArgvW. Each pipe end the child inherits is closed in the
 * parent once the child has started. Two threads then drain stdout and stderr while the parent
 * writes the input and closes stdin. The parent waits at most boundMs and terminates the child
 * past it. The readers are joined once the child has ended, because then its pipe ends close.
 */
#include <windows.h>

#include <thread>

#include "program_run.h"

namespace velmora::test {

namespace {

std::wstring Wide(const std::string& utf8) {
  // An empty string returns at once, because MultiByteToWideChar treats a zero length as an error.
  if (utf8.empty()) return {};
  // The first call only counts UTF-16 units, and the second fills a string of exactly that size.
  int units =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  return wide;
}

// One argument as CommandLineToArgvW splits it again: in quotes, with inner
// quotes and the backslashes before them escaped.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
    } else {
      // A quote gets its preceding backslashes doubled plus one escaping backslash. For example,
      // the characters a\"b become "a\\\"b", which splits back to a\"b.
      if (c == L'"') quoted.append(backslashes + 1, L'\\');
      backslashes = 0;
    }
    quoted += c;
  }
  quoted.append(backslashes, L'\\');
  return quoted + L"\"";
}

// Owns one HANDLE and closes it on Close or destruction. It is not copyable, so no handle is
// closed twice, and out() lets CreatePipe fill it directly.
class Handle {
 public:
  Handle() = default;
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE* out() { return &handle_; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// A pipe whose one end the child inherits.
bool MakePipe(Handle& read, Handle& write, bool childReads) {
  // The pipe is made inheritable, then the parent's end is made non-inheritable. Otherwise the
  // child would hold, for example, its own stdin's write end and never see the input end.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!CreatePipe(read.out(), write.out(), &inherit, 0)) return false;
  return SetHandleInformation(childReads ? write.get() : read.get(), HANDLE_FLAG_INHERIT, 0);
}

void Drain(HANDLE pipe, std::string& sink) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) sink.append(buffer, got);
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input, int boundMs) {
  ProgramRun run;
  Handle inRead, inWrite, outRead, outWrite, errRead, errWrite;
  if (!MakePipe(inRead, inWrite, true) || !MakePipe(outRead, outWrite, false) ||
      !MakePipe(errRead, errWrite, false))
    return run;
  std::wstring command = Quoted(Wide(program));
  for (const std::string& argument : arguments) command += L" " + Quoted(Wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead.get();
  startup.hStdOutput = outWrite.get();
  startup.hStdError = errWrite.get();
  PROCESS_INFORMATION process{};
  // bInheritHandles must be TRUE for the child to get its pipe ends. CREATE_NO_WINDOW keeps a
  // console program from opening a window.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process))
    return run;
  CloseHandle(process.hThread);
  // The parent's copies of the child's ends are closed, so the readers reach the pipe's end as
  // soon as the child's copies close.
  inRead.Close();
  outWrite.Close();
  errWrite.Close();
  // The readers start before the input is written. A child that fills an output pipe before
  // reading its input would otherwise block while the parent blocks in WriteFile.
  std::thread outReader(Drain, outRead.get(), std::ref(run.out));
  std::thread errReader(Drain, errRead.get(), std::ref(run.err));
  DWORD written = 0;
  if (!input.empty())
    WriteFile(inWrite.get(), input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  inWrite.Close();
  // Only a process that ended within boundMs counts as ended.
  bool ended = WaitForSingleObject(process.hProcess, static_cast<DWORD>(boundMs)) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  outReader.join();
  errReader.join();
  DWORD status = 0;
  // status stays -1 when the child was terminated or its exit code could not be read.
  if (ended && GetExitCodeProcess(process.hProcess, &status)) run.status = static_cast<int>(status);
  CloseHandle(process.hProcess);
  return run;
}

}  // namespace velmora::test
