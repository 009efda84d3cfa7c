// Resolves two songs as the parse button does, a small answer and then a
// large one, and prints the process's peak resident memory after each and
// what the output box then holds: "<peak kB> <peak kB> <box>". The hostile
// suite runs it as a process of its own, so the peaks are this request's.
// Usage: hostile_memory_probe <service host:port> <large song id>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/parse_button.h"
#include "fake_window_view.h"

namespace {

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  velmora::Text host(argv[1]);
  velmora::test::FakeWindowView view;
  view.input = velmora::Text("small");
  velmora::ResolveMusicLink(view, host);
  long small = PeakResidentKb();
  view.input = velmora::Text(argv[2]);
  velmora::ResolveMusicLink(view, host);
  long large = PeakResidentKb();
  std::printf("%ld %ld %s\n", small, large, view.output.c_str());
  return 0;
}
