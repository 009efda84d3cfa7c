// velmora-cli.exe writing to a console rather than a pipe: UTF-16 through
// WriteConsoleW, Chinese intact, and the progress line cleared before the
// line that follows it. The test gives itself a console, lets the program
// inherit it, then reads the console's screen back.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "child_process.h"
#include "range_file_server.h"
#include "service_stand_in.h"

namespace velmora {
namespace {

std::wstring Wide(const std::string& utf8) {
  int units =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
  return wide;
}

// Every character of the console's screen buffer, rows one after another.
std::wstring ScreenText() {
  HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  std::wstring text;
  if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
    text.resize(static_cast<std::size_t>(info.dwSize.X) * static_cast<std::size_t>(info.dwSize.Y));
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, text.data(), static_cast<DWORD>(text.size()), {0, 0},
                                &read);
    text.resize(read);
  }
  if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
  return text;
}

TEST(VelmoraCliConsoleTest, WritesUtf16AndClearsItsProgressLine) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  test::ServiceStandIn service;
  test::LoopbackServer server(
      test::ServeFiles({{"/p.mp3", {"audio/mpeg", std::string(3000000, 'x')}}}));
  service.Address("3", server.Url("/p.mp3"));
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring dir = std::wstring(temp) + L"velmora_cli_console_\u6b4c";  // 歌

  // Saved into the current folder, so that the final line is shorter than
  // the progress line before it: only clearing removes the rest.
  ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  DeleteFileW((dir + L"\\3.mp3").c_str());  // left by an earlier run
  std::wstring command =
      L"\"" + Wide(test::HostPath(VELMORA_CLI_EXE)) + L"\" download 3 \u6b4c -o .";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             dir.c_str(), &startup, &process));
  CloseHandle(process.hThread);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  EXPECT_EQ(status, 1u);

  std::wstring screen = ScreenText();
  std::wstring saved = L"saved .\\3.mp3 (3000000 bytes)";
  EXPECT_NE(screen.find(saved), std::wstring::npos);
  // 歌: 服务返回：...
  std::wstring refused =
      L"velmora-cli: \u6b4c: \u670d\u52a1\u8fd4\u56de\uff1aCSRF Token Not Found!";
  EXPECT_NE(screen.find(refused), std::wstring::npos);
  // What stood on the progress line is gone.
  EXPECT_EQ(screen.find(L" left"), std::wstring::npos);
  EXPECT_EQ(screen.find(L"MiB/s"), std::wstring::npos);
  DeleteFileW((dir + L"\\3.mp3").c_str());
  RemoveDirectoryW(dir.c_str());
  FreeConsole();
}

}  // namespace
}  // namespace velmora
