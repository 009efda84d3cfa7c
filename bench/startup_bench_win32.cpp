// Start-up to the shown window (shown_win32.h) and peak working set:
// velmora's start-up program against the bare window, run in pairs from
// this process, which of the two goes first alternating. Each ratio is the
// median of the pairs' own ratios, so a slow spell of the machine weighs on
// both halves of the pairs it falls in instead of tilting the medians. The
// time runs from just before CreateProcess to the program's report on its
// standard output.
// Usage: startup_bench_win32 [runs]; both programs sit beside it.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "baselines.h"

namespace {

struct Shown {
  double ms = -1;  // -1 when the program gave no report
  double peakKiB = 0;
};

std::wstring Beside(const wchar_t* name) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// Starts the program with its output on a pipe and waits for its report,
// then for its end.
Shown RunUntilShown(const std::wstring& program) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return {};
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";

  Shown shown;
  std::string report;
  const auto start = std::chrono::steady_clock::now();
  const bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, nullptr, &startup, &process);
  CloseHandle(writeEnd);
  if (started) {
    char buffer[256];
    DWORD got = 0;
    while (report.find('\n') == std::string::npos &&
           ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
      report.append(buffer, got);
    const auto end = std::chrono::steady_clock::now();
    unsigned long long peak = 0;
    if (std::sscanf(report.c_str(), "shown %llu", &peak) == 1) {
      shown.ms = std::chrono::duration<double, std::milli>(end - start).count();
      shown.peakKiB = static_cast<double>(peak) / 1024;
    }
    // The next run starts once this one has gone; the bound only keeps a
    // program that hangs at its end from holding the bench.
    WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(readEnd);
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::wstring app = Beside(L"startup_app_win32.exe");
  const std::wstring bare = Beside(L"startup_bare_win32.exe");
  std::vector<double> appMs, appKiB, bareMs, bareKiB, msRatios, kibRatios;
  auto measure = [](const std::wstring& program, std::vector<double>& ms,
                    std::vector<double>& kib) {
    Shown shown = RunUntilShown(program);
    if (shown.ms < 0) {
      std::fprintf(stderr, "startup_bench_win32: %ls gave no report\n", program.c_str());
      return false;
    }
    ms.push_back(shown.ms);
    kib.push_back(shown.peakKiB);
    return true;
  };
  for (int i = 0; i < runs; ++i) {
    const bool appFirst = i % 2 == 0;
    if (!measure(appFirst ? app : bare, appFirst ? appMs : bareMs, appFirst ? appKiB : bareKiB) ||
        !measure(appFirst ? bare : app, appFirst ? bareMs : appMs, appFirst ? bareKiB : appKiB))
      return 1;
    msRatios.push_back(appMs.back() / bareMs.back());
    kibRatios.push_back(appKiB.back() / bareKiB.back());
  }
  using velmora::bench::Median;
  std::printf(
      "start-up to the shown window, %d pairs, which goes first alternating;\n"
      "medians of each program and of the pairs' ratios\n",
      runs);
  std::printf("start-up  velmora %.1f ms  bare %.1f ms  ratio %.2f  (target <= 1.05)\n",
              Median(appMs), Median(bareMs), Median(msRatios));
  std::printf("peak working set  velmora %.0f KiB  bare %.0f KiB  ratio %.2f  (target <= 1.05)\n",
              Median(appKiB), Median(bareKiB), Median(kibRatios));
  return 0;
}
